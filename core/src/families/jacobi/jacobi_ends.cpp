#include "families/jacobi/jacobi_ends.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "families/jacobi/jacobi_expansion.hpp"
#include "families/jacobi/jacobi_recurrence.hpp"
#include "isa/paths.hpp"

namespace quorix::detail::jacobi {

std::uint64_t SplitIndex(std::uint64_t n, double alpha, double beta) {
  const double split = std::floor(static_cast<double>(n) / 2.0 + (beta - alpha) / 4.0 + 0.5);
  if (!(split > 0.0)) return 0;
  return std::min(n, static_cast<std::uint64_t>(std::min(split, static_cast<double>(n))));
}

EndPlan EndPlanOf(std::uint64_t n, double a, double b, FormulaPath path) {
  EndPlan end{n, a, b, n <= RecurrenceMaxOrder(a, b), {}, bessel::BesselZerosOfOrder(0.0), nullptr, {}};
  if (end.recurrence) {
    end.side = RecurrenceSideOf(n, a, b);
  } else {
    end.expansion = ExpansionScaleOf(n, a, b);
    end.zeros = bessel::BesselZerosOfOrder(a);
    end.node = ExpansionNodeFor(path);
  }
  return end;
}

EndValues EndNode(const EndPlan& end, std::uint64_t k, bool log_weight) {
  if (end.recurrence) return RecurrenceNode(end.side, k, log_weight);
  return end.node(end.expansion, end.zeros.terms(), k, log_weight);
}

}  // namespace quorix::detail::jacobi
