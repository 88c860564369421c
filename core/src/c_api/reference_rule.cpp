// quorix_reference_rule: the Newton reference rule of the C++
// family_reference_rule, or, with the caller's keep_going, the row's
// reference that asks it.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "c_api/call_checks.hpp"
#include "c_api/family_rows.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.h"

using quorix::c_api::Call;
using quorix::c_api::CallChecks;
using quorix::c_api::FamilyRow;

namespace {

// The C++ references take the order as a 32-bit int.
constexpr std::uint64_t kMaxReferenceOrder = INT32_MAX;

}  // namespace

// Checks the arguments in a fixed order, then fills x and w through one of two C++ paths, chosen
// by whether keep_going is null. The family check comes first because it yields the row that the
// later steps read. The body runs inside Guarded, so an exception from either path, or from
// keep_going itself, comes back as a status.
quorix_status quorix_reference_rule(const quorix_family_params* family, uint64_t n, double* x, double* w,
                                    quorix_keep_going keep_going, void* context,
                                    quorix_error* error) noexcept {
  const CallChecks call(error, Call{"quorix_reference_rule", family, n, {nullptr, nullptr}, {0, 0}});
  return call.Guarded([&] {
    const FamilyRow* row = nullptr;
    if (const quorix_status s = call.Family(&row); s != QUORIX_OK) return s;
    // Refused before the order and buffers are looked at; of the rows in kRows, only
    // Gauss-Legendre passes with a callback.
    if (keep_going != nullptr && row->interruptible_reference == nullptr) {
      return call.Refuse(QUORIX_ERROR_UNSUPPORTED,
                         "%s has no interruptible reference rule: pass keep_going = NULL", row->name);
    }
    const std::uint64_t min_order = quorix::family_min_order(row->family);
    // The cap keeps the narrowing cast below lossless: n = 2147483648 fails the Order check even
    // if the family allows it.
    const std::uint64_t max_order = std::min(kMaxReferenceOrder, quorix::family_max_order(row->family));
    if (const quorix_status s = call.Order(min_order, max_order); s != QUORIX_OK) return s;
    if (const quorix_status s = call.Buffers(n, x, w); s != QUORIX_OK) return s;
    const auto order = static_cast<std::int32_t>(n);
    if (keep_going == nullptr) {
      quorix::family_reference_rule(quorix::c_api::RuleFamilyOf(*row, *family), order, x, w);
      return static_cast<quorix_status>(QUORIX_OK);
    }
    const bool complete =
        row->interruptible_reference(order, x, w, [keep_going, context] { return keep_going(context) != 0; });
    if (complete) return static_cast<quorix_status>(QUORIX_OK);
    // This status is not QUORIX_OK, so Guarded leaves the message in the record instead of
    // clearing it.
    return call.Refuse(QUORIX_INTERRUPTED, "keep_going returned 0: the finished blocks of roots are written");
  });
}
