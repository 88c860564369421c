// quorix_rule_slice and quorix_rule: a slice or the whole of a rule in the
// form and accuracy asked for, from the C++ family_slice.
#include <cmath>
#include <cstdint>

#include "c_api/call_checks.hpp"
#include "c_api/family_rows.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.h"
#include "quorix/quorix.hpp"

namespace quorix::c_api {
namespace {

// The arguments of a slice, as the entry points take them.
struct SliceRequest {
  const quorix_family_params* family;
  std::uint64_t n, first, count;
  quorix_form form;
  quorix_accuracy accuracy;
  double a, b;
  double* nodes;
  double* w;
};

// The checks in the order quorix.h gives, then the slice.
quorix_status CheckedSlice(const CallChecks& call, const SliceRequest& r) {
  const FamilyRow* family = nullptr;
  Form form{};
  WeightForm weights{};
  Accuracy accuracy{};
  if (const quorix_status s = call.Family(&family); s != QUORIX_OK) return s;
  if (const quorix_status s = call.Form(*family, r.form, &form, &weights); s != QUORIX_OK) return s;
  if (const quorix_status s = call.Accuracy(*family, r.accuracy, &accuracy); s != QUORIX_OK) return s;
  if (const quorix_status s = call.Order(family_min_order(family->family), family_max_order(family->family));
      s != QUORIX_OK)
    return s;
  if (const quorix_status s = call.Slice(r.first, r.count); s != QUORIX_OK) return s;
  if (const quorix_status s = call.Buffers(r.count, r.nodes, r.w); s != QUORIX_OK) return s;
  if (form == Form::kMapped && !(std::isfinite(r.a) && std::isfinite(r.b))) {
    return call.Refuse(QUORIX_ERROR_BOUND, "the bounds a = %g and b = %g must be finite", r.a, r.b);
  }
  if (form == Form::kMapped && weights == WeightForm::kLog && !(r.a < r.b)) {
    return call.Refuse(QUORIX_ERROR_BOUND, "log weights need a < b, not a = %g and b = %g", r.a, r.b);
  }
  // The C++ slice reads the bounds in the mapped form only.
  family_slice(RuleFamilyOf(*family, *r.family), r.n, r.first, r.count, form, accuracy, weights, r.nodes, r.w,
               r.a, r.b);
  return QUORIX_OK;
}

}  // namespace
}  // namespace quorix::c_api

using quorix::c_api::Call;
using quorix::c_api::CallChecks;
using quorix::c_api::SliceRequest;

quorix_status quorix_rule_slice(const quorix_family_params* family, uint64_t n, uint64_t first,
                                uint64_t count, quorix_form form, quorix_accuracy accuracy, double a,
                                double b, double* nodes, double* weights, quorix_error* error) noexcept {
  const CallChecks call(error, Call{"quorix_rule_slice", family, n, {"first", "count"}, {first, count}});
  return call.Guarded([&] {
    return CheckedSlice(call, SliceRequest{family, n, first, count, form, accuracy, a, b, nodes, weights});
  });
}

quorix_status quorix_rule(const quorix_family_params* family, uint64_t n, quorix_form form,
                          quorix_accuracy accuracy, double a, double b, double* nodes, double* weights,
                          quorix_error* error) noexcept {
  const CallChecks call(error, Call{"quorix_rule", family, n, {nullptr, nullptr}, {0, 0}});
  return call.Guarded([&] {
    return CheckedSlice(call, SliceRequest{family, n, 0, n, form, accuracy, a, b, nodes, weights});
  });
}
