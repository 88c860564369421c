/* Quorix's C interface: Gauss quadrature rules from C99, and from any
 * language that calls C (Fortran's bind(C), Julia's ccall, R, Python's
 * ctypes). It is the library of <quorix/quorix.hpp> (the CMake target
 * quorix::core) seen through a few functions whose rule family is a
 * parameter: a single node, a slice of a rule into the caller's buffers in
 * any form and accuracy, a whole rule, and the Newton reference rule. Each
 * checks its arguments, maps the C records to the C++ family interface of
 * <quorix/family.hpp> and calls it (family_node,
 * family_node_correctly_rounded, family_slice, family_reference_rule): the
 * results are the doubles of those functions, bit for bit.
 *
 * Conventions, as in C++ (docs/c.md, docs/cpp.md): node k = 1..n of the
 * n-point rule has the angle theta_k in [0, pi], increasing with k, and the
 * node x_k = cos(theta_k); element i = 0..n-1 of a rule is node k = n - i,
 * so the nodes of a rule ascend. Orders and indices are uint64_t; every
 * order up to 2^53 - 1 is served (the reference rules: up to 2^31 - 1).
 *
 * Errors: no C++ exception crosses this interface. Every function returns a
 * quorix_status, QUORIX_OK (0) or the code of the refusal below, and, when
 * `error` is not NULL, writes the same code and a message that names the
 * call and the reason into *error. The record is the caller's (not a
 * thread-local "last error") because the callers this interface is for
 * may run one task on several threads: a Julia task or a Go goroutine can
 * move to another thread between a call and a second call that would read
 * its error. A caller's record needs no state in the library, no
 * allocation (an out-of-memory refusal still gets its message) and no
 * second call. A call refused by the checks of its arguments writes
 * nothing into its output buffers.
 *
 * Thread safety: the library keeps no state that changes the results of
 * calls (only its pool of worker threads, the processor's instruction
 * sets, detected once, and counters of the correctly rounded paths), so any
 * number of threads may call any of these functions at once, each with its
 * own buffers and record. The rules share their loops with the library's
 * pool, capped by the calling thread's OpenMP setting (OMP_NUM_THREADS), as
 * in C++ (docs/cpp.md, "Threads and floating point"). */
#ifndef QUORIX_QUORIX_H
#define QUORIX_QUORIX_H

#include <stdint.h>

/* QUORIX_VERSION_MAJOR, _MINOR, _PATCH and QUORIX_VERSION. */
#include "quorix/version.hpp"

/* The library is built with hidden visibility; a shared build exports the
 * functions marked QUORIX_API and nothing else (the same macro as in
 * quorix.hpp). */
#ifndef QUORIX_API
#if defined(__GNUC__) || defined(__clang__)
#define QUORIX_API __attribute__((visibility("default")))
#else
#define QUORIX_API
#endif
#endif

/* Seen from C++, the functions declare that they throw nothing. */
#ifdef __cplusplus
#define QUORIX_C_NOEXCEPT noexcept
extern "C" {
#else
#define QUORIX_C_NOEXCEPT
#endif

/* The enumerations below are int32_t with named values, not C enums, so
 * that their width is the same in every language that binds them and a
 * value outside the list is a refusal, not undefined behaviour. */

/* ------------------------------------------------------------------------
 * Status codes, in the order the arguments are checked. */
typedef int32_t quorix_status;
enum {
  QUORIX_OK = 0,
  /* A null pointer where the call reads a record or writes results: the
   * family record, the node record, or an output buffer where there is at
   * least one element to write. */
  QUORIX_ERROR_NULL_POINTER = 1,
  /* family->family is not a QUORIX_GAUSS_* value, its kind is not one of
   * the family's (Gauss-Chebyshev: 1..4), or a parameter that the family
   * does not take (kind, alpha, beta) is not 0. */
  QUORIX_ERROR_FAMILY = 2,
  /* The form is not a QUORIX_FORM_* value (with QUORIX_LOG_WEIGHTS or
   * not), or one other than QUORIX_FORM_X for a family whose nodes are not
   * cosines of angles (Gauss-Hermite, Gauss-Laguerre). */
  QUORIX_ERROR_FORM = 3,
  /* The accuracy is neither QUORIX_FAST nor QUORIX_CORRECTLY_ROUNDED. */
  QUORIX_ERROR_ACCURACY = 4,
  /* A valid family and accuracy that the library does not compute yet:
   * correctly rounded Gauss-Lobatto and Gauss-Radau rules; a keep_going
   * for a reference rule other than Gauss-Legendre's. */
  QUORIX_ERROR_UNSUPPORTED = 5,
  /* The order n is below the family's least order (Gauss-Legendre 0 for a
   * rule and 1 for a node, Gauss-Lobatto 2, Gauss-Radau and Gauss-Chebyshev
   * 1) or above 2^53 - 1 (2^31 - 1 for the reference rules). */
  QUORIX_ERROR_ORDER = 6,
  /* The node index k is not in 1..n. */
  QUORIX_ERROR_INDEX = 7,
  /* The elements [first, first + count) do not lie in [0, n). */
  QUORIX_ERROR_SLICE = 8,
  /* QUORIX_FORM_INTERVAL with a bound a or b that is not finite, or with
   * QUORIX_LOG_WEIGHTS and b <= a (whose weights are not positive). */
  QUORIX_ERROR_BOUND = 9,
  /* Memory the call needs could not be had. */
  QUORIX_ERROR_OUT_OF_MEMORY = 10,
  /* The reference rule stopped because keep_going returned 0 (not a fault;
   * see quorix_reference_rule). */
  QUORIX_INTERRUPTED = 11,
  /* A failure this interface does not foresee (a fault of the library): the
   * message is that of the C++ exception. */
  QUORIX_ERROR_INTERNAL = 12,
  /* A parameter that the family takes (Gauss-Jacobi's alpha and beta,
   * Gauss-Laguerre's alpha) is not a finite number above -1, or above 10^6
   * (the bound of their rules from the recurrence, for now); checked right
   * after the family (QUORIX_ERROR_FAMILY). */
  QUORIX_ERROR_PARAMETER = 13
};

/* The name of a status code, "QUORIX_ERROR_ORDER" for 6, and "unknown
 * status" for a value that is none. A static string: never freed. */
QUORIX_API const char* quorix_status_name(quorix_status status) QUORIX_C_NOEXCEPT;

/* The size of the message of an error record, its terminating NUL
 * included; longer messages are cut to fit. */
#define QUORIX_MESSAGE_SIZE 256

/* What a call reports: its status, and a message that names the call and
 * the reason, such as "quorix_rule_slice(Gauss-Lobatto, n = 1, first = 0,
 * count = 1): the order n must be at least 2" (the empty string after
 * QUORIX_OK). */
typedef struct quorix_error {
  quorix_status code;
  char message[QUORIX_MESSAGE_SIZE];
} quorix_error;

/* ------------------------------------------------------------------------
 * Rule families. A family is a value of quorix_family and the parameters of
 * its weight function: Gauss-Chebyshev takes a kind, Gauss-Jacobi alpha and
 * beta, Gauss-Laguerre alpha, the others none. The fields a family does not
 * take must be 0, so that a record written as
 *   quorix_family_params lobatto = {.family = QUORIX_GAUSS_LOBATTO};
 *   quorix_family_params chebyshev_u = {.family = QUORIX_GAUSS_CHEBYSHEV, .kind = 2};
 * stays valid as families with parameters are added. */
typedef int32_t quorix_family;
enum {
  /* Weight 1 on [-1, 1]; the nodes are the zeros of P_n, exact up to
   * degree 2n - 1. Every order from 0 (no nodes). */
  QUORIX_GAUSS_LEGENDRE = 1,
  /* Weight 1, with the nodes -1 and +1: n >= 2 nodes, exact up to degree
   * 2n - 3. Node 1 is +1 (theta = 0), node n is -1 (theta = pi). */
  QUORIX_GAUSS_LOBATTO = 2,
  /* Weight 1, with the fixed node -1: n >= 1 nodes, exact up to degree
   * 2n - 2. Node n is -1 (theta = pi). The rule with the fixed node +1 is
   * its mirror image: its element i is -x[n - 1 - i] with weight
   * w[n - 1 - i]. */
  QUORIX_GAUSS_RADAU = 3,
  /* Gauss-Chebyshev of the kind given in the record's `kind`, n >= 1
   * nodes, exact up to degree 2n - 1 for the weight on (-1, 1):
   *   kind 1 (first, T_n)   (1 - x^2)^(-1/2)
   *   kind 2 (second, U_n)  (1 - x^2)^(1/2)
   *   kind 3 (third, V_n)   ((1 + x)/(1 - x))^(1/2)
   *   kind 4 (fourth, W_n)  ((1 - x)/(1 + x))^(1/2)
   * The nodes and weights have closed forms (docs/families.md); in the x,
   * angle and end-angle forms every value is correctly rounded in both
   * accuracies (the x of a fast single node is cos(theta), as for every
   * family: see quorix_node). The rules of the first two kinds are
   * symmetric; the fourth kind's is the third's reflected, x -> -x. */
  QUORIX_GAUSS_CHEBYSHEV = 4,
  /* Weight (1 - x)^alpha (1 + x)^beta on [-1, 1], alpha, beta > -1, n >= 1
   * nodes, exact up to degree 2n - 1 (Gegenbauer: alpha = beta = lambda -
   * 1/2); symmetric for alpha == beta. On [a, b] (QUORIX_FORM_INTERVAL) the
   * weights are those of (b - t)^alpha (t - a)^beta: scaled by
   * h |h|^(alpha + beta), h = (b - a)/2. */
  QUORIX_GAUSS_JACOBI = 5,
  /* Weight e^(-x^2) on the real line, n >= 1 nodes, symmetric; the nodes
   * are not cosines of angles: QUORIX_FORM_X alone. */
  QUORIX_GAUSS_HERMITE = 6,
  /* Weight x^alpha e^(-x) on [0, inf), alpha > -1, n >= 1 nodes;
   * QUORIX_FORM_X alone. */
  QUORIX_GAUSS_LAGUERRE = 7
};
/* Gauss-Jacobi, Gauss-Hermite and Gauss-Laguerre rules are computed, for
 * now, one node at a time from the three-term recurrence in O(n) work per
 * node: orders up to 20000 (QUORIX_ERROR_ORDER above). Their weights leave
 * the double range for large orders (Laguerre rules from 196 nodes,
 * Hermite rules from 389): plain weights are then 0 or +infinity, and
 * QUORIX_LOG_WEIGHTS gives finite logarithms of every one. */

typedef struct quorix_family_params {
  quorix_family family;
  /* The kind of a Gauss-Chebyshev rule, 1..4; 0 for the other families. */
  int32_t kind;
  /* Gauss-Jacobi's alpha and beta and Gauss-Laguerre's alpha, finite and
   * above -1; 0 for the families that do not take them. */
  double alpha;
  double beta;
} quorix_family_params;

/* How a slice gives its nodes. Element i of the rule, node k = n - i: */
typedef int32_t quorix_form;
enum {
  /* The node x in [-1, 1]: the same doubles as the C++ whole rules
   * (family_rule; roots_legendre, roots_lobatto, roots_radau and their
   * correctly rounded form). Gauss-Lobatto and Gauss-Radau form it from the
   * end angle below, as -cos(phi) or cos(phi) (the ends are then exactly -1
   * and +1, the centre of an odd Lobatto rule exactly 0); Gauss-Legendre
   * gives the cosine of the angle (at the centre of an odd order 6.1e-17,
   * the cosine of the double nearest pi/2); its correctly rounded rule and
   * Gauss-Chebyshev give the double nearest the exact node (0 at that
   * centre). */
  QUORIX_FORM_X = 0,
  /* The angle theta_k, as the single node gives it (x = cos(theta)). */
  QUORIX_FORM_ANGLE = 1,
  /* The angle phi from the end the element is measured from, which keeps
   * the distance of the node from that end, 2 sin^2(phi / 2), to full
   * relative accuracy: elements i < split are measured from -1
   * (x = -cos(phi)), the others from +1 (x = cos(phi)), with split = n / 2
   * for the symmetric rules (Gauss-Legendre, Gauss-Lobatto, Gauss-Chebyshev
   * of the first and second kinds), (n + 1) / 2 for Gauss-Radau (whose
   * fixed node, element 0, is phi = 0), and for Gauss-Chebyshev of the
   * third and fourth kinds the nodes with theta > pi/2 (family_split). */
  QUORIX_FORM_END_ANGLE = 2,
  /* The node mapped to [a, b] from its end angle: a + h (1 - cos(phi))
   * before split, b - h (1 - cos(phi)) from it, h = b/2 - a/2, and the
   * weight times h (the C++ map_end_angles): each node keeps its distance
   * from the nearer end of [a, b] to a few ulps, and a > b gives descending
   * nodes with negative weights. For Gauss-Legendre the same doubles as
   * gauss_legendre_slice. The correctly rounded Gauss-Legendre rule is
   * mapped from each node's distance 1 - cos(phi) to the nearer end, formed
   * in double-double and rounded once (gauss_legendre_correctly_rounded_slice),
   * the correctly rounded Chebyshev rules from their correctly rounded end
   * angles; the map rounds once more, so the mapped values are within an
   * ulp or a few, not correctly rounded. */
  QUORIX_FORM_INTERVAL = 3
};

/* Added to a form (QUORIX_FORM_X | QUORIX_LOG_WEIGHTS): the weights are
 * written as their natural logarithms, finite for every node. A family
 * whose weights never leave the double range gives log of its plain
 * weights. */
#define QUORIX_LOG_WEIGHTS 0x100

/* How the values are rounded. */
typedef int32_t quorix_accuracy;
enum {
  /* A few ulps from the exact values, in constant time per node. */
  QUORIX_FAST = 0,
  /* Every angle, node x and weight the double nearest the exact value
   * (docs/correct-rounding.md), at a little more cost; Gauss-Legendre and
   * Gauss-Chebyshev (whose QUORIX_FAST values are correctly rounded too),
   * for now (QUORIX_ERROR_UNSUPPORTED for Gauss-Lobatto and Gauss-Radau). */
  QUORIX_CORRECTLY_ROUNDED = 1
};

/* ------------------------------------------------------------------------
 * A single node, in constant time and without iteration. */
typedef struct quorix_node {
  double theta;  /* the angle theta_k in [0, pi] */
  double weight; /* the weight w_k */
  /* The node: cos(theta) for QUORIX_FAST, as QuadPair::x() (the whole
   * rules of Gauss-Lobatto, Gauss-Radau, Gauss-Chebyshev and Gauss-Jacobi
   * form theirs from the end angle or round it by itself, and can differ
   * from this in the last bit); the double nearest the exact node for
   * QUORIX_CORRECTLY_ROUNDED. For Gauss-Hermite and Gauss-Laguerre, whose
   * nodes are not cosines, theta is NaN and x is the node of the rule. */
  double x;
} quorix_node;

/* Node k (1-based) of the n-point rule of the family into *node: the
 * theta and weight of family_node (GLPair, LobattoPair, RadauPair for
 * their families), or the values of family_node_correctly_rounded
 * (GLNodeCorrectlyRounded); for Gauss-Hermite and Gauss-Laguerre the
 * x and weight of family_element, theta NaN. Refusals, in this order:
 * NULL_POINTER (family), FAMILY, PARAMETER, ACCURACY, UNSUPPORTED, ORDER,
 * INDEX, NULL_POINTER (node). */
QUORIX_API quorix_status quorix_rule_node(const quorix_family_params* family, uint64_t n, uint64_t k,
                                          quorix_accuracy accuracy, quorix_node* node,
                                          quorix_error* error) QUORIX_C_NOEXCEPT;

/* Elements [first, first + count) of the n-point rule of the family, in the
 * form and accuracy asked for, into nodes[0..count) and weights[0..count),
 * which must not overlap; bit for bit those elements of the whole rule
 * (quorix_rule), at the cost of count nodes whatever n is, in one parallel
 * loop: the C++ family_slice of the form and accuracy. a and b are the
 * interval of QUORIX_FORM_INTERVAL and are not read in the other forms.
 * (Before family_slice served every family in every form, this layer
 * composed the x, angle and interval forms of Gauss-Lobatto and
 * Gauss-Radau from their end angles in a second loop; the doubles are the
 * same, and the test holds them to the C++ whole rules and single nodes
 * bit for bit.)
 *
 * The form may carry QUORIX_LOG_WEIGHTS (the weights' natural logarithms).
 *
 * Refusals, in this order: NULL_POINTER (family), FAMILY, PARAMETER, FORM,
 * ACCURACY, UNSUPPORTED, ORDER, SLICE (checked without overflow),
 * NULL_POINTER (a buffer, when count > 0), BOUND. */
QUORIX_API quorix_status quorix_rule_slice(const quorix_family_params* family, uint64_t n, uint64_t first,
                                           uint64_t count, quorix_form form, quorix_accuracy accuracy,
                                           double a, double b, double* nodes, double* weights,
                                           quorix_error* error) QUORIX_C_NOEXCEPT;

/* The whole n-point rule, elements [0, n), into nodes[0..n) and
 * weights[0..n): quorix_rule_slice(family, n, 0, n, ...), in the x form the
 * doubles of the C++ whole rules (family_rule; roots_legendre,
 * roots_lobatto, roots_radau, roots_legendre_correctly_rounded), without
 * their vectors. Refuses as quorix_rule_slice. */
QUORIX_API quorix_status quorix_rule(const quorix_family_params* family, uint64_t n, quorix_form form,
                                     quorix_accuracy accuracy, double a, double b, double* nodes,
                                     double* weights, quorix_error* error) QUORIX_C_NOEXCEPT;

/* Asked by quorix_reference_rule before each block of roots, on the calling
 * thread, with the context given to it: nonzero to go on, 0 to stop. It
 * must return (not longjmp past the library). */
typedef int (*quorix_keep_going)(void* context);

/* The n-point rule by Newton's method on the three-term recurrence, O(n^2)
 * work in parallel, as an independent reference: nodes x ascending into
 * x[0..n), weights into w[0..n) (family_reference_rule: roots_legendre_brute,
 * roots_lobatto_brute, roots_radau_brute for their families, bit for bit).
 * Gauss-Legendre of order 0 writes nothing and its buffers may be NULL.
 *
 * keep_going may be NULL (never stop). Otherwise (Gauss-Legendre only, for
 * now) it is asked before each block of roots, a block being about a tenth
 * of a second of each thread's work; when it returns 0 the call returns
 * QUORIX_INTERRUPTED with the roots of the finished blocks (the outermost
 * ones and their mirror images) written and the other elements untouched.
 *
 * Refusals, in this order: NULL_POINTER (family), FAMILY, PARAMETER,
 * UNSUPPORTED (a keep_going for a family other than Gauss-Legendre), ORDER
 * (for Gauss-Jacobi, Gauss-Hermite and Gauss-Laguerre above 20000),
 * NULL_POINTER (a buffer, when n > 0). */
QUORIX_API quorix_status quorix_reference_rule(const quorix_family_params* family, uint64_t n, double* x,
                                               double* w, quorix_keep_going keep_going, void* context,
                                               quorix_error* error) QUORIX_C_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUORIX_QUORIX_H */
