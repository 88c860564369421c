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
    end.nodes = ExpansionNodesFor(path);
  }
  return end;
}

EndValues EndNode(const EndPlan& end, std::uint64_t k, bool log_weight) {
  EndValues v{};
  EndNodes(end, k, 1, log_weight, &v);
  return v;
}

void EndNodes(const EndPlan& end, std::uint64_t k_first, std::uint64_t count, bool log_weight,
              EndValues* out) {
  if (!end.recurrence) return end.nodes(end.expansion, end.zeros.terms(), k_first, count, log_weight, out);
  for (std::uint64_t i = 0; i < count; ++i) out[i] = RecurrenceNode(end.side, k_first + i, log_weight);
}

}  // namespace quorix::detail::jacobi
