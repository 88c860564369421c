/* The C++ functions that the C interface's test compares it with, under C
 * names: each gives the values as a C++ caller gets them from quorix.hpp
 * and family.hpp, from the functions that define them (the whole rules,
 * the single nodes) rather than from the slices the C layer calls. */
#ifndef QUORIX_TESTS_C_CXX_FUNCTIONS_H
#define QUORIX_TESTS_C_CXX_FUNCTIONS_H

#include <stdint.h>

#include <quorix/quorix.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Elements [first, first + count) of the n-point rule in one form into
 * nodes[0..count) and w[0..count); a and b are the interval of the mapped
 * forms, kind the Chebyshev kind 1..4 and accuracy the one asked of the
 * Chebyshev rules (the other families have a function per accuracy). */
typedef void (*cxx_slice)(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                          double a, double b, double* nodes, double* w);

/* Gauss-Legendre: the C++ slice functions of each form (gauss_legendre_slice
 * for the interval), and for the correctly rounded interval the correctly
 * rounded end angles of the whole rule mapped by map_end_angles. */
void cxx_legendre_x(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                    double a, double b, double* nodes, double* w);
void cxx_legendre_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                        double a, double b, double* nodes, double* w);
void cxx_legendre_end_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first,
                            uint64_t count, double a, double b, double* nodes, double* w);
void cxx_legendre_interval(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                           double a, double b, double* nodes, double* w);
void cxx_legendre_cr_x(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                       double a, double b, double* nodes, double* w);
void cxx_legendre_cr_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                           double a, double b, double* nodes, double* w);
void cxx_legendre_cr_end_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first,
                               uint64_t count, double a, double b, double* nodes, double* w);
void cxx_legendre_cr_interval(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first,
                              uint64_t count, double a, double b, double* nodes, double* w);

/* Gauss-Lobatto and Gauss-Radau: x from the whole rule (roots_lobatto(n),
 * roots_radau(n)), the angle from the single nodes (LobattoPair,
 * RadauPair), the end angle from the whole end-angle rule, the interval
 * from the whole end-angle rule mapped by map_end_angles. The whole-rule
 * references hold the rule in memory: orders up to some 10^7. */
void cxx_lobatto_x(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                   double a, double b, double* nodes, double* w);
void cxx_lobatto_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                       double a, double b, double* nodes, double* w);
void cxx_lobatto_end_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                           double a, double b, double* nodes, double* w);
void cxx_lobatto_interval(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                          double a, double b, double* nodes, double* w);
void cxx_radau_x(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count, double a,
                 double b, double* nodes, double* w);
void cxx_radau_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                     double a, double b, double* nodes, double* w);
void cxx_radau_end_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                         double a, double b, double* nodes, double* w);
void cxx_radau_interval(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                        double a, double b, double* nodes, double* w);

/* Gauss-Chebyshev of the kind and accuracy: x from the whole rule
 * (family_rule), the angle from the single nodes (family_node,
 * family_node_correctly_rounded), the end angle from the whole end-angle
 * rule (family_slice of [0, n)), the interval from that mapped by
 * map_end_angles at family_split. */
void cxx_chebyshev_x(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                     double a, double b, double* nodes, double* w);
void cxx_chebyshev_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                         double a, double b, double* nodes, double* w);
void cxx_chebyshev_end_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first,
                             uint64_t count, double a, double b, double* nodes, double* w);
void cxx_chebyshev_interval(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first,
                            uint64_t count, double a, double b, double* nodes, double* w);

/* Node k of the n-point rule: theta and weight of the C++ single node, x
 * its QuadPair::x() (the correctly rounded node: its own x). */
typedef quorix_node (*cxx_node)(int32_t kind, uint64_t n, uint64_t k);
quorix_node cxx_gl_pair(int32_t kind, uint64_t n, uint64_t k);
quorix_node cxx_gl_node_correctly_rounded(int32_t kind, uint64_t n, uint64_t k);
quorix_node cxx_lobatto_pair(int32_t kind, uint64_t n, uint64_t k);
quorix_node cxx_radau_pair(int32_t kind, uint64_t n, uint64_t k);
quorix_node cxx_chebyshev_node(int32_t kind, uint64_t n, uint64_t k);
quorix_node cxx_chebyshev_node_correctly_rounded(int32_t kind, uint64_t n, uint64_t k);

/* The Newton reference rules. */
typedef void (*cxx_reference)(int32_t kind, int32_t n, double* x, double* w);
void cxx_roots_legendre_brute(int32_t kind, int32_t n, double* x, double* w);
void cxx_roots_lobatto_brute(int32_t kind, int32_t n, double* x, double* w);
void cxx_roots_radau_brute(int32_t kind, int32_t n, double* x, double* w);
void cxx_chebyshev_reference_rule(int32_t kind, int32_t n, double* x, double* w);

/* The families with parameters (Gauss-Jacobi, Gauss-Hermite,
 * Gauss-Laguerre) in a form of quorix.h, with QUORIX_LOG_WEIGHTS or not:
 * x from the whole rule (family_rule), the angle from the single nodes
 * (family_node, their weights from family_element), the end angle and the
 * interval from the whole rule in that form (family_slice of [0, n)). */
void cxx_parametric_slice(const quorix_family_params* family, quorix_form form, uint64_t n, uint64_t first,
                          uint64_t count, double a, double b, double* nodes, double* w);
/* Node k: family_node's theta and weight and QuadPair::x() where the family
 * has angles; family_element's x and weight, theta NaN, where not. */
quorix_node cxx_parametric_node(const quorix_family_params* family, uint64_t n, uint64_t k);
/* family_reference_rule. */
void cxx_parametric_reference_rule(const quorix_family_params* family, int32_t n, double* x, double* w);

#ifdef __cplusplus
}
#endif

#endif /* QUORIX_TESTS_C_CXX_FUNCTIONS_H */
