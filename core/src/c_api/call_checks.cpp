/*
 * Validates the arguments of one C API call and turns the first problem a check meets into a
 * status code plus a readable message. The checks share the call description and an optional error
 * record; a failed check goes through Refuse, which writes the call's text and then the reason
 * into that record. Family has to succeed first, because the row it hands back is what Form and
 * Accuracy work from. Order, Slice and Buffers need only the call's order and their own arguments.
 * A passing check leaves the error record untouched, and Succeed is what resets it.
 */
#include "c_api/call_checks.hpp"

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "quorix/family.hpp"

namespace quorix::c_api {
namespace {

// Writes "function(family, n = N, name = V, ...): " into text[0..size) and
// returns how many characters it holds.
std::size_t FormatCall(const Call& call, char* text, std::size_t size) {
  // Counts the characters the full text would need, so it can grow past size once the output is
  // truncated.
  int used = 0;
  const auto append = [&](const char* format, auto... values) {
    // Clamped so that the pointer stays within the buffer and size - at cannot wrap; once the text
    // is full, snprintf gets a length of 0 and writes nothing.
    const std::size_t at = static_cast<std::size_t>(used) < size ? static_cast<std::size_t>(used) : size;
    const int written = std::snprintf(text + at, size - at, format, values...);
    if (written > 0) used += written;
  };
  append("%s(", call.function);
  if (call.family == nullptr) {
    append("family = NULL");
  } else {
    // The lookup is repeated here because the call being described may be the one refused for its
    // family or kind; such values are printed as numbers.
    const FamilyLookup family = FindFamily(*call.family);
    if (family.outcome == FamilyLookup::kNoFamily) {
      append("family %d", static_cast<int>(call.family->family));
    } else if (family.outcome == FamilyLookup::kNoKind) {
      append("%s (kind %d)", family.row->name, static_cast<int>(call.family->kind));
    } else if (family.row->kind_name != nullptr) {
      append("%s (%s)", family.row->name, family.row->kind_name);
    } else {
      append("%s", family.row->name);
    }
  }
  append(", n = %llu", static_cast<unsigned long long>(call.n));
  for (int i = 0; i < 2 && call.names[i] != nullptr; ++i) {
    append(", %s = %llu", call.names[i], static_cast<unsigned long long>(call.values[i]));
  }
  append("): ");
  // On truncation this is the index of the terminating null: with size = 16 and used = 40 it
  // returns 15, which leaves the caller one byte to write to.
  return static_cast<std::size_t>(used) < size ? static_cast<std::size_t>(used) : size - 1;
}

// The parameter of the record that a family does not take, but is not 0
// (null: none).
const char* UnexpectedParameter(const FamilyRow& family, const quorix_family_params& params) {
  // A NaN compares unequal to 0 and so counts as given, while -0.0 passes as 0.
  if (!(family.parameters & kTakesKind) && params.kind != 0) return "kind";
  if (!(family.parameters & kTakesAlpha) && params.alpha != 0.0) return "alpha";
  if (!(family.parameters & kTakesBeta) && params.beta != 0.0) return "beta";
  return nullptr;
}

// The parameter that the family takes but that is not a finite number above
// -1 and at most the family's bound (null: none), and its value.
const char* BadParameter(const FamilyRow& family, const quorix_family_params& params, double* value) {
  const double bound = family_max_parameter(family.family);
  // Stated as the negation of what is accepted, so that NaN is bad too. The lower end is exclusive
  // and the upper inclusive: -1 is refused, the bound itself is accepted.
  const auto bad = [bound](double v) { return !(std::isfinite(v) && v > -1.0 && v <= bound); };
  if ((family.parameters & kTakesAlpha) && bad(params.alpha)) {
    *value = params.alpha;
    return "alpha";
  }
  if ((family.parameters & kTakesBeta) && bad(params.beta)) {
    *value = params.beta;
    return "beta";
  }
  return nullptr;
}

}  // namespace

// Returns the code even without an error record, so a check can return the result directly. The
// reason is appended at the end of the call's text and is cut off if the message array is full.
quorix_status CallChecks::Refuse(quorix_status code, const char* format, ...) const {
  if (error_ == nullptr) return code;
  error_->code = code;
  const std::size_t head = FormatCall(call_, error_->message, sizeof error_->message);
  std::va_list reason;
  va_start(reason, format);
  std::vsnprintf(error_->message + head, sizeof error_->message - head, format, reason);
  va_end(reason);
  return code;
}

void CallChecks::Succeed() const {
  if (error_ == nullptr) return;
  error_->code = QUORIX_OK;
  error_->message[0] = '\0';
}

// Sets *row only on success; after a refusal the caller's pointer is unchanged.
quorix_status CallChecks::Family(const FamilyRow** row) const {
  if (call_.family == nullptr) return Refuse(QUORIX_ERROR_NULL_POINTER, "the family record must not be null");
  const FamilyLookup family = FindFamily(*call_.family);
  if (family.outcome == FamilyLookup::kNoFamily) {
    return Refuse(QUORIX_ERROR_FAMILY, "%d is not a family (QUORIX_GAUSS_LEGENDRE, ...)",
                  static_cast<int>(call_.family->family));
  }
  if (family.outcome == FamilyLookup::kNoKind) {
    return Refuse(QUORIX_ERROR_FAMILY, "the kind must lie in 1..%d, not %d", static_cast<int>(family.kinds),
                  static_cast<int>(call_.family->kind));
  }
  // Tested before the range, so a nonzero parameter the family does not take is a family error
  // whatever its value.
  if (const char* parameter = UnexpectedParameter(*family.row, *call_.family); parameter != nullptr) {
    return Refuse(QUORIX_ERROR_FAMILY, "the family takes no parameter %s, which must be 0", parameter);
  }
  double value = 0.0;
  if (const char* parameter = BadParameter(*family.row, *call_.family, &value); parameter != nullptr) {
    return Refuse(QUORIX_ERROR_PARAMETER, "%s = %.17g must be finite, greater than -1 and at most %g",
                  parameter, value, family_max_parameter(family.row->family));
  }
  *row = family.row;
  return QUORIX_OK;
}

// The log-weights flag is split off first and can accompany any form; *weights is set even if the
// form is then refused, *cxx_form only on success.
quorix_status CallChecks::Form(const FamilyRow& family, quorix_form form, quorix::Form* cxx_form,
                               WeightForm* weights) const {
  *weights = (form & QUORIX_LOG_WEIGHTS) != 0 ? WeightForm::kLog : WeightForm::kPlain;
  const quorix_form plain = form & ~QUORIX_LOG_WEIGHTS;
  // The range test lets a number that is no form at all fall through to the default case, where it
  // gets the more fitting message.
  if (plain != QUORIX_FORM_X && plain >= QUORIX_FORM_X && plain <= QUORIX_FORM_INTERVAL &&
      !family_has_angles(family.family)) {
    return Refuse(QUORIX_ERROR_FORM, "%s nodes are not cosines of angles: QUORIX_FORM_X alone", family.name);
  }
  switch (plain) {
    case QUORIX_FORM_X:
      *cxx_form = quorix::Form::kX;
      return QUORIX_OK;
    case QUORIX_FORM_ANGLE:
      *cxx_form = quorix::Form::kAngle;
      return QUORIX_OK;
    case QUORIX_FORM_END_ANGLE:
      *cxx_form = quorix::Form::kEndAngle;
      return QUORIX_OK;
    case QUORIX_FORM_INTERVAL:
      *cxx_form = quorix::Form::kMapped;
      return QUORIX_OK;
    default:
      // Reports the value as the caller passed it, flag included.
      return Refuse(QUORIX_ERROR_FORM, "%d is not a form (QUORIX_FORM_X, ...)", static_cast<int>(form));
  }
}

quorix_status CallChecks::Accuracy(const FamilyRow& family, quorix_accuracy accuracy,
                                   quorix::Accuracy* cxx_accuracy) const {
  if (accuracy == QUORIX_FAST) {
    *cxx_accuracy = quorix::Accuracy::kFast;
    return QUORIX_OK;
  }
  // An unknown value is rejected before the family is consulted, so the unsupported status is kept
  // for a valid request that this family cannot serve.
  if (accuracy != QUORIX_CORRECTLY_ROUNDED) {
    return Refuse(QUORIX_ERROR_ACCURACY, "%d is not an accuracy (QUORIX_FAST, QUORIX_CORRECTLY_ROUNDED)",
                  static_cast<int>(accuracy));
  }
  if (!family_has_correctly_rounded(family.family)) {
    return Refuse(QUORIX_ERROR_UNSUPPORTED, "%s has no correctly rounded rules yet", family.name);
  }
  *cxx_accuracy = quorix::Accuracy::kCorrectlyRounded;
  return QUORIX_OK;
}

// Both bounds are inclusive.
quorix_status CallChecks::Order(std::uint64_t min_order, std::uint64_t max_order) const {
  if (call_.n < min_order) {
    return Refuse(QUORIX_ERROR_ORDER, "the order n must be at least %llu",
                  static_cast<unsigned long long>(min_order));
  }
  if (call_.n > max_order) {
    return Refuse(QUORIX_ERROR_ORDER, "the order n must be at most %llu",
                  static_cast<unsigned long long>(max_order));
  }
  return QUORIX_OK;
}

quorix_status CallChecks::Slice(std::uint64_t first, std::uint64_t count) const {
  // Avoids first + count, which could wrap: for n = 10, first = 4 and count = 2^64 - 2 the sum
  // would be 2, but count <= 6 fails. The test of first must come first, or n - first could wrap
  // itself. An empty slice at first = n passes.
  if (first <= call_.n && count <= call_.n - first) return QUORIX_OK;
  return Refuse(QUORIX_ERROR_SLICE, "the elements [first, first + count) must lie in [0, n)");
}

quorix_status CallChecks::Buffers(std::uint64_t count, const void* nodes, const void* w) const {
  // Null buffers are accepted when there is nothing to write.
  if (count == 0 || (nodes != nullptr && w != nullptr)) return QUORIX_OK;
  return Refuse(QUORIX_ERROR_NULL_POINTER, "the output buffers must not be null");
}

}  // namespace quorix::c_api
