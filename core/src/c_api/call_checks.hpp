// Library-internal: the checks of the C interface's arguments and its
// refusals. Every entry point runs its body through CallChecks::Guarded, so
// that no exception leaves it, and refuses through the checks below, which
// write the status and a message naming the call into the caller's record.
#ifndef QUORIX_C_API_CALL_CHECKS_HPP
#define QUORIX_C_API_CALL_CHECKS_HPP

#include <cstdint>
#include <exception>
#include <new>

#include "c_api/family_rows.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.h"

namespace quorix::c_api {

// A call as its messages name it: "quorix_rule_slice(Gauss-Lobatto, n = 1,
// first = 0, count = 1)". Up to two arguments after n, by name (null: none).
struct Call {
  const char* function;
  const quorix_family_params* family;
  std::uint64_t n;
  const char* names[2];
  std::uint64_t values[2];
};

class CallChecks {
 public:
  CallChecks(quorix_error* error, const Call& call) : error_(error), call_(call) {}

  // Writes code and "<call>: <reason>" into the record (when there is one)
  // and returns code. Allocates nothing, and cuts the message to fit.
  quorix_status Refuse(quorix_status code, const char* format, ...) const
      __attribute__((format(printf, 3, 4)));

  // Each check returns QUORIX_OK or the refusal it wrote.
  // The family record: not null, a family of quorix.h, one of its kinds if
  // it takes a kind, 0 in the parameters the family does not take; *row is
  // then its row; then the parameters it takes finite and above -1
  // (PARAMETER).
  quorix_status Family(const FamilyRow** row) const;
  // A form of quorix.h, with QUORIX_LOG_WEIGHTS or not, and one the family
  // has (the angle forms: a family whose nodes are cosines); *cxx_form and
  // *weights are then the C++ form and weight form.
  quorix_status Form(const FamilyRow& family, quorix_form form, quorix::Form* cxx_form,
                     WeightForm* weights) const;
  // An accuracy of quorix.h (ACCURACY), and one the family has
  // (UNSUPPORTED); *cxx_accuracy is then the C++ accuracy.
  quorix_status Accuracy(const FamilyRow& family, quorix_accuracy accuracy,
                         quorix::Accuracy* cxx_accuracy) const;
  // min_order <= n <= max_order.
  quorix_status Order(std::uint64_t min_order, std::uint64_t max_order) const;
  // [first, first + count) within [0, n), without overflow.
  quorix_status Slice(std::uint64_t first, std::uint64_t count) const;
  // Output buffers, which must not be null when there is something to write.
  quorix_status Buffers(std::uint64_t count, const void* nodes, const void* w) const;

  // body() with every exception turned into a refusal: std::bad_alloc into
  // QUORIX_ERROR_OUT_OF_MEMORY, any other into QUORIX_ERROR_INTERNAL with
  // its message. A body that returns QUORIX_OK leaves the record with that
  // code and an empty message.
  template <class Body>
  quorix_status Guarded(const Body& body) const noexcept {
    try {
      const quorix_status status = body();
      if (status == QUORIX_OK) Succeed();
      return status;
    } catch (const std::bad_alloc&) {
      return Refuse(QUORIX_ERROR_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& e) {
      return Refuse(QUORIX_ERROR_INTERNAL, "%s", e.what());
    } catch (...) {
      return Refuse(QUORIX_ERROR_INTERNAL, "an exception of unknown type");
    }
  }

 private:
  void Succeed() const;

  quorix_error* error_;
  Call call_;
};

}  // namespace quorix::c_api

#endif  // QUORIX_C_API_CALL_CHECKS_HPP
