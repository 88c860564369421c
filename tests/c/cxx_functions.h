/* The C++ functions that the C interface's test compares it with, under C
 * names: each gives the values as a C++ caller gets them from quorix.hpp,
 * from the functions that define them (the whole rules, the single nodes)
 * rather than from the slices the C layer calls where they are not the
 * same functions. */
#ifndef QUORIX_TESTS_C_CXX_FUNCTIONS_H
#define QUORIX_TESTS_C_CXX_FUNCTIONS_H

#include <stdint.h>

#include <quorix/quorix.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Elements [first, first + count) of the n-point rule in one form into
 * nodes[0..count) and w[0..count); a and b are the interval of the mapped
 * forms. */
typedef void (*cxx_slice)(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                          double* w);

/* Gauss-Legendre: the C++ slice functions of each form (gauss_legendre_slice
 * for the interval), and for the correctly rounded interval the correctly
 * rounded end angles of the whole rule mapped by map_end_angles. */
void cxx_legendre_x(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes, double* w);
void cxx_legendre_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                        double* w);
void cxx_legendre_end_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                            double* w);
void cxx_legendre_interval(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                           double* w);
void cxx_legendre_cr_x(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                       double* w);
void cxx_legendre_cr_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                           double* w);
void cxx_legendre_cr_end_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                               double* w);
void cxx_legendre_cr_interval(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                              double* w);

/* Gauss-Lobatto and Gauss-Radau: x from the whole rule (roots_lobatto(n),
 * roots_radau(n)), the angle from the single nodes (LobattoPair,
 * RadauPair), the end angle from the whole end-angle rule, the interval
 * from the whole end-angle rule mapped by map_end_angles. The whole-rule
 * references hold the rule in memory: orders up to some 10^7. */
void cxx_lobatto_x(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes, double* w);
void cxx_lobatto_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                       double* w);
void cxx_lobatto_end_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                           double* w);
void cxx_lobatto_interval(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                          double* w);
void cxx_radau_x(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes, double* w);
void cxx_radau_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                     double* w);
void cxx_radau_end_angle(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                         double* w);
void cxx_radau_interval(uint64_t n, uint64_t first, uint64_t count, double a, double b, double* nodes,
                        double* w);

/* Node k of the n-point rule: theta and weight of the C++ single node, x
 * its QuadPair::x() (the correctly rounded node: its own x). */
typedef quorix_node (*cxx_node)(uint64_t n, uint64_t k);
quorix_node cxx_gl_pair(uint64_t n, uint64_t k);
quorix_node cxx_gl_node_correctly_rounded(uint64_t n, uint64_t k);
quorix_node cxx_lobatto_pair(uint64_t n, uint64_t k);
quorix_node cxx_radau_pair(uint64_t n, uint64_t k);

/* The Newton reference rules. */
typedef void (*cxx_reference)(int32_t n, double* x, double* w);
void cxx_roots_legendre_brute(int32_t n, double* x, double* w);
void cxx_roots_lobatto_brute(int32_t n, double* x, double* w);
void cxx_roots_radau_brute(int32_t n, double* x, double* w);

#ifdef __cplusplus
}
#endif

#endif /* QUORIX_TESTS_C_CXX_FUNCTIONS_H */
