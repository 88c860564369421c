/* The C interface (quorix.h) from a C99 program: every entry point against
 * the C++ functions bit for bit, for every family, form and accuracy, and
 * every refusal with its code and message, from a table of bad calls.
 * Prints each disagreement; exits with 1 if there is any. */
#include <math.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <quorix/quorix.h>

#include "cxx_functions.h"

/* Runs six independent groups of checks in turn from main, and each calls the C entry points and
   compares what they write with a C++ counterpart or with a literal code and message. Most
   expectations sit in static tables whose rows are crossed with kinds, orders and slices. Doubles
   are compared by representation, and in many checks the outputs are first filled with a marker
   value so that stray or missing writes show. A disagreement goes through fail, which counts it
   here and lets the run continue; main turns the final count into the exit status. */
static int failures = 0;

/* Returns to its caller, so one run can report many disagreements. The counter has no lock: it may
   be called from the main thread only, which is why call_repeatedly keeps its own count and
   check_threads reports it after the join. */
static void fail(const char* what, const char* detail) {
  ++failures;
  fprintf(stderr, "c_api_test: %s: %s\n", what, detail);
}

/* Bits rather than values: 0.0 and -0.0 differ, and so would NaNs. */
static uint64_t bits(double v) {
  uint64_t b;
  /* Copying the bytes is the defined way to read a double's representation in C; reading it
     through a uint64_t pointer would break the aliasing rules. */
  memcpy(&b, &v, sizeof b);
  return b;
}

/* A value no call writes: the outputs are filled with it first, so that an
 * element written outside the slice, or by a refused call, shows. */
static double sentinel(void) {
  const uint64_t b = UINT64_C(0x7ff4dead0000beef); /* a signalling NaN payload */
  double v;
  memcpy(&v, &b, sizeof v);
  return v;
}

/* The count is in elements and includes any guards: callers that keep guard slots pass the slice
   length plus 2, or n + 1, rather than the number of elements the library should write. */
static void fill_sentinel(double* v, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) v[i] = sentinel();
}

/* Returns 1 if all count elements still hold the sentinel, and also for a count of 0. */
static int untouched(const double* v, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    /* The comparison has to go through bits: the sentinel is a NaN, which compares unequal even to
       itself, so != on the doubles would report every element as changed. */
    if (bits(v[i]) != bits(sentinel())) return 0;
  }
  return 1;
}

/* Indexed directly by the quorix_form value in check_slice, so the order must follow the
   enumeration. A form with QUORIX_LOG_WEIGHTS added would index past the end; form_cases has no
   such row, and check_parametric_slice prints the number instead. */
static const char* const form_names[] = {"x", "angle", "end angle", "interval"};

/* The kinds a family's records take: Gauss-Chebyshev 1..4, and the others
 * only kind 0. A case of a family with kinds runs for each of them. */
static int32_t kinds_of(quorix_family family) { return family == QUORIX_GAUSS_CHEBYSHEV ? 4 : 0; }

/* With kinds_of this gives the closed range that the loops over kinds run through: 1 to 4 for
   Gauss-Chebyshev, and 0 to 0 for the others, whose loop body therefore runs once with kind 0. */
static int32_t first_kind_of(quorix_family family) { return kinds_of(family) > 0 ? 1 : 0; }

/* ------------------------------------------------------------------------
 * Slices and whole rules against the C++ functions. */

struct form_case {
  /* Used in failure labels only; the family passed to the library is the next field. */
  const char* family_name;
  quorix_family family;
  quorix_form form;
  quorix_accuracy accuracy;
  /* Called with the kind, the accuracy, the order, the slice, both interval bounds and two output
     arrays. One function can therefore serve several rows that differ only in accuracy, as the
     Gauss-Chebyshev ones do. */
  cxx_slice expected;
  uint64_t max_order; /* the reference holds the whole rule up to this order */
};

/* No uint64_t exceeds this, so the test n > max_order in check_forms never skips an order for such
   a row. */
#define ANY_ORDER UINT64_MAX
/* Serves two purposes that must stay in step: it is the order limit of rows whose reference needs
   the whole rule, and the limit up to which slices_of asks for a whole rule. It equals the largest
   entry of orders below 2^40; at 2^40 itself a single array would take 2^43 bytes. */
#define WHOLE_RULES UINT64_C(200001)

/* Gauss-Lobatto and Gauss-Radau have fast rows only, because the interface answers
   QUORIX_ERROR_UNSUPPORTED to a correctly rounded request for them, which bad_calls checks. A new
   family or accuracy is covered by adding rows here; the loops take their bounds from the array
   size. */
static const struct form_case form_cases[] = {
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_X, QUORIX_FAST, cxx_legendre_x, ANY_ORDER},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_ANGLE, QUORIX_FAST, cxx_legendre_angle, ANY_ORDER},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_END_ANGLE, QUORIX_FAST, cxx_legendre_end_angle,
     ANY_ORDER},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_INTERVAL, QUORIX_FAST, cxx_legendre_interval,
     ANY_ORDER},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_X, QUORIX_CORRECTLY_ROUNDED, cxx_legendre_cr_x,
     ANY_ORDER},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_ANGLE, QUORIX_CORRECTLY_ROUNDED,
     cxx_legendre_cr_angle, ANY_ORDER},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_END_ANGLE, QUORIX_CORRECTLY_ROUNDED,
     cxx_legendre_cr_end_angle, ANY_ORDER},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FORM_INTERVAL, QUORIX_CORRECTLY_ROUNDED,
     cxx_legendre_cr_interval, WHOLE_RULES},
    {"Gauss-Lobatto", QUORIX_GAUSS_LOBATTO, QUORIX_FORM_X, QUORIX_FAST, cxx_lobatto_x, WHOLE_RULES},
    {"Gauss-Lobatto", QUORIX_GAUSS_LOBATTO, QUORIX_FORM_ANGLE, QUORIX_FAST, cxx_lobatto_angle, ANY_ORDER},
    {"Gauss-Lobatto", QUORIX_GAUSS_LOBATTO, QUORIX_FORM_END_ANGLE, QUORIX_FAST, cxx_lobatto_end_angle,
     WHOLE_RULES},
    {"Gauss-Lobatto", QUORIX_GAUSS_LOBATTO, QUORIX_FORM_INTERVAL, QUORIX_FAST, cxx_lobatto_interval,
     WHOLE_RULES},
    {"Gauss-Radau", QUORIX_GAUSS_RADAU, QUORIX_FORM_X, QUORIX_FAST, cxx_radau_x, WHOLE_RULES},
    {"Gauss-Radau", QUORIX_GAUSS_RADAU, QUORIX_FORM_ANGLE, QUORIX_FAST, cxx_radau_angle, ANY_ORDER},
    {"Gauss-Radau", QUORIX_GAUSS_RADAU, QUORIX_FORM_END_ANGLE, QUORIX_FAST, cxx_radau_end_angle, WHOLE_RULES},
    {"Gauss-Radau", QUORIX_GAUSS_RADAU, QUORIX_FORM_INTERVAL, QUORIX_FAST, cxx_radau_interval, WHOLE_RULES},
    /* Each row for the four kinds; both accuracies give correctly rounded
     * values, each as its C++ accuracy gives them. */
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_X, QUORIX_FAST, cxx_chebyshev_x, WHOLE_RULES},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_ANGLE, QUORIX_FAST, cxx_chebyshev_angle,
     ANY_ORDER},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_END_ANGLE, QUORIX_FAST, cxx_chebyshev_end_angle,
     WHOLE_RULES},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_INTERVAL, QUORIX_FAST, cxx_chebyshev_interval,
     WHOLE_RULES},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_X, QUORIX_CORRECTLY_ROUNDED, cxx_chebyshev_x,
     WHOLE_RULES},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_ANGLE, QUORIX_CORRECTLY_ROUNDED,
     cxx_chebyshev_angle, ANY_ORDER},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_END_ANGLE, QUORIX_CORRECTLY_ROUNDED,
     cxx_chebyshev_end_angle, WHOLE_RULES},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FORM_INTERVAL, QUORIX_CORRECTLY_ROUNDED,
     cxx_chebyshev_interval, WHOLE_RULES},
};

/* Orders of every region: the smallest rules, the tables (up to 100), the
 * expansion just above them and at large orders (several threads for
 * 200001), each odd and even, where the centre and the split differ; and
 * orders near 2^40, where only single nodes and slices can be had. */
static const uint64_t orders[] = {1,
                                  2,
                                  3,
                                  4,
                                  5,
                                  7,
                                  100,
                                  101,
                                  102,
                                  1000,
                                  1001,
                                  200000,
                                  200001,
                                  (UINT64_C(1) << 40),
                                  (UINT64_C(1) << 40) + 1};

/* [first, first + count) of the n-point rule: the whole rule (small
 * orders), the first elements, the elements about the middle (across the
 * split of the end-angle form and the centre), the last ones. */
struct slice {
  /* The slices made by slices_of keep first + count <= n, so each call made with them must
     succeed. */
  uint64_t first, count;
};

static uint64_t min_u64(uint64_t a, uint64_t b) { return a < b ? a : b; }

/* Writes three or four slices to out, which must have room for four, and returns how many. For n =
   100 they are {0, 100}, {0, 9}, {44, 13} and {93, 7}. For n = 5 all four come out as {0, 5}:
   repeats are allowed and merely test the same slice again. */
static int slices_of(uint64_t n, struct slice* out) {
  int count = 0;
  /* The comparison guards an unsigned subtraction: for n = 5, n / 2 - 6 would be 2 - 6 and wrap to
     a huge index. Up to n = 13 the slice starts at 0 instead. */
  const uint64_t middle = n / 2 > 6 ? n / 2 - 6 : 0;
  if (n <= WHOLE_RULES) out[count++] = (struct slice){0, n};
  out[count++] = (struct slice){0, min_u64(n, 9)};
  /* Thirteen elements from n / 2 - 6 reach n / 2 + 6, so element n / 2, where the end angle
     changes its end, is in the middle with six on each side. Small orders take what is left after
     the start. */
  out[count++] = (struct slice){middle, min_u64(n - middle, 13)};
  /* Taking min_u64(n, 7) off n rather than a plain 7 keeps the start from wrapping for orders
     below 7. */
  out[count++] = (struct slice){n - min_u64(n, 7), min_u64(n, 7)};
  return count;
}

/* The interval of the mapped forms; reversed bounds give descending nodes
 * and negative weights through the same code. */
static const double interval_a = 0.25, interval_b = -3.0;

/* Computes the expected slice once, then runs the C interface once or twice against it: through
   quorix_rule_slice, and through quorix_rule too when the slice is the whole rule. Element i of
   the slice lives at index i + 1 of nodes and weights, but at index i of the expected arrays. */
static void check_slice(const struct form_case* c, int32_t kind, uint64_t n, struct slice s) {
  char what[200];
  /* Built before any call, since every failure below uses it as its label. The casts to unsigned
     long long match %llu on platforms where uint64_t is another type of the same width. */
  snprintf(what, sizeof what, "%s kind %d, %s, %s, n = %llu, first = %llu, count = %llu", c->family_name,
           (int)kind, form_names[c->form], c->accuracy == QUORIX_FAST ? "fast" : "correctly rounded",
           (unsigned long long)n, (unsigned long long)s.first, (unsigned long long)s.count);
  /* One guard element on each side of the slice. */
  double* nodes = malloc((s.count + 2) * sizeof *nodes);
  double* weights = malloc((s.count + 2) * sizeof *weights);
  /* The extra element is no guard here. It keeps the request above zero bytes even for an empty
     slice, for which malloc may return a null pointer that the test below would take for lack of
     memory. */
  double* expected_nodes = malloc((s.count + 1) * sizeof *expected_nodes);
  double* expected_weights = malloc((s.count + 1) * sizeof *expected_weights);
  /* Running out of memory ends the program with status 2, distinct from the 1 that main returns
     for disagreements, because the comparison could not be made at all. */
  if (!nodes || !weights || !expected_nodes || !expected_weights) {
    fail(what, "out of memory in the test");
    exit(2);
  }
  /* The fields not named here, alpha and beta, are set to 0 by the initializer. That matters: a
     family that takes no such parameter refuses a record in which one is nonzero. */
  const quorix_family_params family = {.family = c->family, .kind = kind};
  /* Outside the loop because both entry points must give the same bits for the same elements. The
     reversed bounds are passed for every form, also for those that do not use them. */
  c->expected(kind, c->accuracy, n, s.first, s.count, interval_a, interval_b, expected_nodes,
              expected_weights);

  /* The slice, and the whole rule through its own entry point. */
  for (int whole = 0; whole <= (s.first == 0 && s.count == n); ++whole) {
    /* Filled anew on each pass; otherwise quorix_rule could write nothing and still match through
       the values that quorix_rule_slice left behind. */
    fill_sentinel(nodes, s.count + 2);
    fill_sentinel(weights, s.count + 2);
    /* Starts with a code that is no status and a nonempty message, so the test after the call
       shows that a success writes both fields of the record. */
    quorix_error error = {-1, "not written"};
    /* Both calls get pointers one past the start of the arrays, which leaves index 0 as the guard
       before the slice and index count + 1 as the guard after it. */
    const quorix_status status =
        whole ? quorix_rule(&family, n, c->form, c->accuracy, interval_a, interval_b, nodes + 1, weights + 1,
                            &error)
              : quorix_rule_slice(&family, n, s.first, s.count, c->form, c->accuracy, interval_a, interval_b,
                                  nodes + 1, weights + 1, &error);
    const char* entry = whole ? "quorix_rule" : "quorix_rule_slice";
    /* Success has to be told three times over: by the returned status, by the code in the record,
       and by an empty message. */
    if (status != QUORIX_OK || error.code != QUORIX_OK || error.message[0] != '\0') {
      char detail[400];
      snprintf(detail, sizeof detail, "%s returned %s: %s", entry, quorix_status_name(status), error.message);
      fail(what, detail);
      /* After a refusal the outputs still hold the sentinel, so comparing them would only add
         noise. The arrays are freed after the loop, so leaving this pass early leaks nothing. */
      continue;
    }
    /* Checks the guard on each side of both arrays. A failure here does not stop the comparison
       below, since the elements inside the slice may still be right. */
    if (!untouched(nodes, 1) || !untouched(nodes + s.count + 1, 1) || !untouched(weights, 1) ||
        !untouched(weights + s.count + 1, 1)) {
      fail(what, "wrote outside the slice");
    }
    for (uint64_t i = 0; i < s.count; ++i) {
      if (bits(nodes[i + 1]) != bits(expected_nodes[i]) ||
          bits(weights[i + 1]) != bits(expected_weights[i])) {
        char detail[300];
        /* The index reported is that in the whole rule, so i = 3 in a slice from 44 prints element
           47. Seventeen significant digits tell any two different finite doubles apart. */
        snprintf(detail, sizeof detail, "%s: element %llu is (%.17g, %.17g), C++ gives (%.17g, %.17g)", entry,
                 (unsigned long long)(s.first + i), nodes[i + 1], weights[i + 1], expected_nodes[i],
                 expected_weights[i]);
        fail(what, detail);
        /* One report for each entry point is enough: a wrong slice often differs in many elements,
           and the largest rule here has 200001. */
        break;
      }
    }
  }
  free(nodes);
  free(weights);
  free(expected_nodes);
  free(expected_weights);
}

/* Crosses each row of form_cases with its kinds, the orders the row allows and the slices of each
   order. */
static void check_forms(void) {
  for (size_t c = 0; c < sizeof form_cases / sizeof form_cases[0]; ++c) {
    const quorix_family family = form_cases[c].family;
    /* A Gauss-Lobatto rule has both ends of the interval as nodes and so at least two points; n =
       1 is a refusal, tested in bad_calls. */
    const uint64_t min_order = family == QUORIX_GAUSS_LOBATTO ? 2 : 1;
    for (int32_t kind = first_kind_of(family); kind <= kinds_of(family); ++kind) {
      for (size_t o = 0; o < sizeof orders / sizeof orders[0]; ++o) {
        const uint64_t n = orders[o];
        /* Skips the orders the family does not have and those its reference cannot reach: a
           WHOLE_RULES row runs up to 200001 and leaves out 2^40 and 2^40 + 1. */
        if (n < min_order || n > form_cases[c].max_order) continue;
        /* Four is the most that slices_of writes; a slice added there needs a larger array here
           and in check_parametric. */
        struct slice slices[4];
        const int count = slices_of(n, slices);
        for (int s = 0; s < count; ++s) check_slice(&form_cases[c], kind, n, slices[s]);
      }
    }
  }
}

/* ------------------------------------------------------------------------
 * Single nodes against the C++ single nodes. */

struct node_case {
  const char* family_name;
  quorix_family family;
  quorix_accuracy accuracy;
  /* Takes the kind, the order and the index but no accuracy, so the two accuracies of a family
     need separate rows with separate reference functions. */
  cxx_node expected;
  /* Orders below this are skipped. There is no upper limit as in form_case: single nodes are
     checked at every larger order of the table, 2^40 + 1 included. */
  uint64_t min_order;
};

static const struct node_case node_cases[] = {
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_FAST, cxx_gl_pair, 1},
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, QUORIX_CORRECTLY_ROUNDED, cxx_gl_node_correctly_rounded, 1},
    {"Gauss-Lobatto", QUORIX_GAUSS_LOBATTO, QUORIX_FAST, cxx_lobatto_pair, 2},
    {"Gauss-Radau", QUORIX_GAUSS_RADAU, QUORIX_FAST, cxx_radau_pair, 1},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_FAST, cxx_chebyshev_node, 1},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, QUORIX_CORRECTLY_ROUNDED,
     cxx_chebyshev_node_correctly_rounded, 1},
};

/* Runs one row for one kind over all orders and a handful of indices, which count from 1 here,
   unlike the elements of a slice, which count from 0. */
static void check_node_case(const struct node_case* nc, int32_t kind) {
  const quorix_family_params family = {.family = nc->family, .kind = kind};
  for (size_t o = 0; o < sizeof orders / sizeof orders[0]; ++o) {
    const uint64_t n = orders[o];
    if (n < nc->min_order) continue;
    /* Both ends, their neighbours, and the nodes about the centre. */
    const uint64_t ks[] = {1, 2, n / 2, n / 2 + 1, (n + 1) / 2, n - 1, n};
    for (size_t i = 0; i < sizeof ks / sizeof ks[0]; ++i) {
      const uint64_t k = ks[i];
      /* At small orders some candidates fall outside 1..n. For n = 1 the list is 1, 2, 0, 1, 1, 0,
         1, of which only the ones remain; the same node is then simply checked again. */
      if (k < 1 || k > n) continue;
      /* All three fields start as the sentinel, so a field that the call fails to write shows as a
         difference from the C++ node. */
      quorix_node node = {sentinel(), sentinel(), sentinel()};
      /* Left unset, as the call is given the record to write. That a success does write it is
         checked by the QUORIX_OK rows of bad_calls, which start from a filled record. */
      quorix_error error;
      const quorix_status status = quorix_rule_node(&family, n, k, nc->accuracy, &node, &error);
      const quorix_node expected = nc->expected(kind, n, k);
      char what[200];
      snprintf(what, sizeof what, "quorix_rule_node(%s kind %d, n = %llu, k = %llu, %s)", nc->family_name,
               (int)kind, (unsigned long long)n, (unsigned long long)k,
               nc->accuracy == QUORIX_FAST ? "fast" : "correctly rounded");
      if (status != QUORIX_OK || error.code != QUORIX_OK || error.message[0] != '\0') {
        fail(what, error.message);
      } else if (bits(node.theta) != bits(expected.theta) || bits(node.weight) != bits(expected.weight) ||
                 bits(node.x) != bits(expected.x)) {
        fail(what, "differs from the C++ single node");
      }
    }
  }
}

/* Runs each row of node_cases for every kind of its family, with the same range of kinds as
   check_forms. */
static void check_nodes(void) {
  for (size_t c = 0; c < sizeof node_cases / sizeof node_cases[0]; ++c) {
    const quorix_family family = node_cases[c].family;
    for (int32_t kind = first_kind_of(family); kind <= kinds_of(family); ++kind) {
      check_node_case(&node_cases[c], kind);
    }
  }
}

/* ------------------------------------------------------------------------
 * The Newton reference rules against the C++ ones, and keep_going. */

struct reference_case {
  const char* family_name;
  quorix_family family;
  /* Takes the kind, the order as an int32_t and two arrays that receive the whole rule; these
     references know no slices. */
  cxx_reference expected;
  /* It is 0 for Gauss-Legendre, whose empty rule is accepted, so order 0 is tested for that family
     alone. */
  uint64_t min_order;
};

static const struct reference_case reference_cases[] = {
    {"Gauss-Legendre", QUORIX_GAUSS_LEGENDRE, cxx_roots_legendre_brute, 0},
    {"Gauss-Lobatto", QUORIX_GAUSS_LOBATTO, cxx_roots_lobatto_brute, 2},
    {"Gauss-Radau", QUORIX_GAUSS_RADAU, cxx_roots_radau_brute, 1},
    {"Gauss-Chebyshev", QUORIX_GAUSS_CHEBYSHEV, cxx_chebyshev_reference_rule, 1},
};

/* keep_going for the tests: counts its calls in *context and goes on while
 * the count stays below its limit. */
struct keep_going_state {
  /* After a run, calls tells how often the library asked; limit is the number of calls answered
     with "go on". */
  int calls, limit;
};

static int keep_going_until(void* context) {
  struct keep_going_state* state = context;
  /* Counts before it compares, so a limit of 0 refuses the very first call and leaves calls at 1,
     while a limit of 3 allows three calls and stops the fourth. */
  return ++state->calls <= state->limit;
}

/* x and w, whose element n is a guard, against the C++ reference. */
static void check_reference_case(const struct reference_case* rc, int32_t kind, uint64_t n, double* x,
                                 double* w, double* expected_x, double* expected_w) {
  char what[200];
  snprintf(what, sizeof what, "quorix_reference_rule(%s kind %d, n = %llu)", rc->family_name, (int)kind,
           (unsigned long long)n);
  const quorix_family_params family = {.family = rc->family, .kind = kind};
  /* One element more than the rule, the guard at index n. For n = 0 that is the first element,
     which an empty rule must leave alone. */
  fill_sentinel(x, n + 1);
  fill_sentinel(w, n + 1);
  /* The narrowing to int32_t loses nothing, as check_references passes orders of at most 300. */
  rc->expected(kind, (int32_t)n, expected_x, expected_w);
  quorix_error error;
  /* The two null arguments are keep_going and its context: this is the uninterrupted path. The
     calls with a callback are made at the end of check_references. */
  if (quorix_reference_rule(&family, n, x, w, NULL, NULL, &error) != QUORIX_OK) {
    fail(what, error.message);
    return;
  }
  if (!untouched(x + n, 1) || !untouched(w + n, 1)) fail(what, "wrote past the rule");
  for (uint64_t i = 0; i < n; ++i) {
    if (bits(x[i]) != bits(expected_x[i]) || bits(w[i]) != bits(expected_w[i])) {
      fail(what, "differs from the C++ reference rule");
      return;
    }
  }
}

/* First compares the reference rules of four families over a few small orders, then uses
   Gauss-Legendre alone to test how keep_going is called and obeyed. The arrays are shared by all
   of these calls, so each one refills or overwrites what it later compares. */
static void check_references(void) {
  /* An enumerator, because the sizes of static arrays must be constant expressions, which a const
     int is not in C. */
  enum { kMaxN = 300 };
  /* The outputs have a guard slot that the expected arrays lack. The memcmp calls below therefore
     take their size from the expected arrays, 300 doubles, and leave the guard out. */
  static double x[kMaxN + 1], w[kMaxN + 1], expected_x[kMaxN], expected_w[kMaxN];
  const uint64_t reference_orders[] = {0, 1, 2, 3, 10, 101, kMaxN};
  for (size_t c = 0; c < sizeof reference_cases / sizeof reference_cases[0]; ++c) {
    const struct reference_case* rc = &reference_cases[c];
    for (int32_t kind = first_kind_of(rc->family); kind <= kinds_of(rc->family); ++kind) {
      for (size_t o = 0; o < sizeof reference_orders / sizeof reference_orders[0]; ++o) {
        const uint64_t n = reference_orders[o];
        if (n >= rc->min_order) check_reference_case(rc, kind, n, x, w, expected_x, expected_w);
      }
    }
  }

  /* keep_going sees its context and decides: stopped before the first block,
   * nothing is written; never stopped, the rule is the one without it. */
  const quorix_family_params legendre = {.family = QUORIX_GAUSS_LEGENDRE};
  quorix_error error;
  /* With a limit of 0 the first question is answered with 0, so the rule must end before it writes
     anything. */
  struct keep_going_state stop = {0, 0};
  fill_sentinel(x, kMaxN);
  fill_sentinel(w, kMaxN);
  /* An interruption is reported like a refusal, by status, code and message. The count must be
     exactly 1: after a 0 the library may not ask again. All 300 elements of both outputs must
     still be the sentinel. */
  if (quorix_reference_rule(&legendre, kMaxN, x, w, keep_going_until, &stop, &error) != QUORIX_INTERRUPTED ||
      error.code != QUORIX_INTERRUPTED || stop.calls != 1 || !untouched(x, kMaxN) || !untouched(w, kMaxN) ||
      strcmp(error.message,
             "quorix_reference_rule(Gauss-Legendre, n = 300): keep_going returned 0: the finished blocks of "
             "roots are written") != 0) {
    fail("quorix_reference_rule with keep_going that stops at once", error.message);
  }
  /* The limit of 2^30 calls is far beyond what an order of 300 needs, so this callback in effect
     never stops the rule. */
  struct keep_going_state go_on = {0, 1 << 30};
  cxx_roots_legendre_brute(0, kMaxN, expected_x, expected_w);
  /* At least one call is required, since otherwise a library that ignored keep_going would pass.
     memcmp compares representations, so 0.0 and -0.0 count as different here too. */
  if (quorix_reference_rule(&legendre, kMaxN, x, w, keep_going_until, &go_on, &error) != QUORIX_OK ||
      go_on.calls < 1 || memcmp(x, expected_x, sizeof expected_x) != 0 ||
      memcmp(w, expected_w, sizeof expected_w) != 0) {
    fail("quorix_reference_rule with keep_going that never stops", error.message);
  }
}

/* ------------------------------------------------------------------------
 * The families with parameters against the C++ family interface: every
 * form they have, plain and log weights, slices and whole rules, single
 * nodes and the reference rule. Their rules take O(n) work per node: orders
 * up to some thousands. */

static const quorix_family_params parametric[] = {
    {QUORIX_GAUSS_JACOBI, 0, 0.5, -0.3},  {QUORIX_GAUSS_JACOBI, 0, 2.0, 2.0}, /* symmetric: mirrored nodes */
    {QUORIX_GAUSS_JACOBI, 0, 0.0, 0.0},                                       /* the Legendre weight */
    {QUORIX_GAUSS_HERMITE, 0, 0.0, 0.0},  {QUORIX_GAUSS_LAGUERRE, 0, -0.5, 0.0},
    {QUORIX_GAUSS_LAGUERRE, 0, 3.0, 0.0},
};

/* All lie below WHOLE_RULES, so slices_of gives each of them the whole rule as well as the three
   shorter slices. */
static const uint64_t parametric_orders[] = {1, 2, 3, 100, 101, 800};

/* Compares one slice of a family with parameters with its C++ values. It has no guard elements and
   does not inspect the record after a success; check_slice does both for the other families. */
static void check_parametric_slice(const quorix_family_params* family, quorix_form form, uint64_t n,
                                   struct slice s) {
  char what[200];
  /* The form is printed as a number because it may carry QUORIX_LOG_WEIGHTS, for which form_names
     has no entry. */
  snprintf(what, sizeof what, "family %d (alpha %g, beta %g), form %d, n = %llu, first = %llu, count = %llu",
           (int)family->family, family->alpha, family->beta, (int)form, (unsigned long long)n,
           (unsigned long long)s.first, (unsigned long long)s.count);
  double* nodes = malloc((s.count + 1) * sizeof *nodes);
  double* weights = malloc((s.count + 1) * sizeof *weights);
  double* expected_nodes = malloc((s.count + 1) * sizeof *expected_nodes);
  double* expected_weights = malloc((s.count + 1) * sizeof *expected_weights);
  if (!nodes || !weights || !expected_nodes || !expected_weights) {
    fail(what, "out of memory in the test");
    exit(2);
  }
  /* A forward interval: log weights need a < b. */
  const double a = -3.0, b = 0.25;
  /* Gets the same form value as the C call, the log-weight flag included, so plain and log weights
     share this one path. */
  cxx_parametric_slice(family, form, n, s.first, s.count, a, b, expected_nodes, expected_weights);
  quorix_error error;
  /* A slice that covers the whole rule goes through quorix_rule, and any other through
     quorix_rule_slice. For n = 1, 2 and 3 every slice is the whole rule, so quorix_rule_slice is
     reached from order 100 on. */
  const quorix_status status =
      s.first == 0 && s.count == n
          ? quorix_rule(family, n, form, QUORIX_FAST, a, b, nodes, weights, &error)
          : quorix_rule_slice(family, n, s.first, s.count, form, QUORIX_FAST, a, b, nodes, weights, &error);
  if (status != QUORIX_OK) {
    fail(what, error.message);
  } else {
    for (uint64_t i = 0; i < s.count; ++i) {
      if (bits(nodes[i]) != bits(expected_nodes[i]) || bits(weights[i]) != bits(expected_weights[i])) {
        fail(what, "differs from the C++ family interface");
        break;
      }
    }
  }
  free(nodes);
  free(weights);
  free(expected_nodes);
  free(expected_weights);
}

/* For each record, first checks the rules in every form the family has, with plain and with log
   weights, then single nodes at the same orders, and last one reference rule. */
static void check_parametric(void) {
  for (size_t f = 0; f < sizeof parametric / sizeof parametric[0]; ++f) {
    const quorix_family_params* family = &parametric[f];
    /* Of the families in parametric only Gauss-Jacobi has nodes that are cosines of angles. The
       others have the x form alone and refuse the rest with QUORIX_ERROR_FORM, as bad_calls
       checks. */
    const int angles = family->family == QUORIX_GAUSS_JACOBI;
    /* Steps through the forms by adding 1, which relies on their values being consecutive from
       QUORIX_FORM_X to QUORIX_FORM_INTERVAL. For Hermite and Laguerre both limits are
       QUORIX_FORM_X and the body runs once. */
    for (quorix_form form = QUORIX_FORM_X; form <= (angles ? QUORIX_FORM_INTERVAL : QUORIX_FORM_X); ++form) {
      for (int log = 0; log <= 1; ++log) {
        for (size_t o = 0; o < sizeof parametric_orders / sizeof parametric_orders[0]; ++o) {
          const uint64_t n = parametric_orders[o];
          struct slice slices[4];
          const int count = slices_of(n, slices);
          for (int s = 0; s < count; ++s) {
            /* The flag is a separate bit joined to the form with a bitwise or, so the same loop
               variable serves both kinds of weights. */
            check_parametric_slice(family, form | (log ? QUORIX_LOG_WEIGHTS : 0), n, slices[s]);
          }
        }
      }
    }
    for (size_t o = 0; o < sizeof parametric_orders / sizeof parametric_orders[0]; ++o) {
      const uint64_t n = parametric_orders[o];
      /* The first, a central and the last node. All three lie in 1..n for every n >= 1, so no
         range test is needed: n = 1 gives 1, 1, 1 and n = 2 gives 1, 2, 2. */
      const uint64_t ks[] = {1, n / 2 + 1, n};
      for (size_t i = 0; i < sizeof ks / sizeof ks[0]; ++i) {
        quorix_node node;
        quorix_error error;
        const quorix_node expected = cxx_parametric_node(family, n, ks[i]);
        if (quorix_rule_node(family, n, ks[i], QUORIX_FAST, &node, &error) != QUORIX_OK) {
          fail("quorix_rule_node of a family with parameters", error.message);
        } else if (bits(node.theta) != bits(expected.theta) || bits(node.weight) != bits(expected.weight) ||
                   bits(node.x) != bits(expected.x)) {
          fail("quorix_rule_node of a family with parameters", "differs from the C++ single node");
        }
      }
    }
    enum { kN = 40 };
    double x[kN], w[kN], expected_x[kN], expected_w[kN];
    quorix_error error;
    cxx_parametric_reference_rule(family, kN, expected_x, expected_w);
    /* The arrays have exactly 40 elements and no guard, so sizeof covers the whole rule. A refusal
       ends the condition before memcmp can read outputs that were not written. */
    if (quorix_reference_rule(family, kN, x, w, NULL, NULL, &error) != QUORIX_OK ||
        memcmp(x, expected_x, sizeof x) != 0 || memcmp(w, expected_w, sizeof w) != 0) {
      fail("quorix_reference_rule of a family with parameters", error.message);
    }
  }
}

/* ------------------------------------------------------------------------
 * Refusals: a table of calls, each with the code and the message it must
 * give. Each runs with an error record and without one, its outputs filled
 * with the sentinel, which a refused call must leave as it is. */

enum entry { kNode, kSlice, kRule, kReference };

/* One call and its required outcome. Rows with the code QUORIX_OK and an empty message are calls
   that must be accepted; they mark where a neighbouring refusal stops applying. */
struct bad_call {
  enum entry entry;
  const quorix_family_params* family;
  /* The second number depends on the entry: first for kSlice and k for kNode. kRule and kReference
     ignore it, and only kSlice uses count, so such rows have 0 there. */
  uint64_t n, first_or_k, count;
  /* Read by kSlice and kRule only; in rows for kNode and kReference the value is a placeholder.
     The accuracy is also used by kNode, and the bounds a and b only by the two rule entries. */
  quorix_form form;
  quorix_accuracy accuracy;
  double a, b;
  int null_nodes, null_weights; /* pass NULL for that buffer (the node record for kNode) */
  /* Used by kReference only: nonzero passes keep_going_until, zero passes a null callback. */
  int with_keep_going;
  quorix_status code;
  /* Compared in full with the record, and also used as the label of a failure. Rewording a message
     in the library means changing its row here. */
  const char* message;
};

/* These records are at file scope because bad_calls is static and its initializers need addresses
   that are constant expressions. */
static const quorix_family_params legendre = {.family = QUORIX_GAUSS_LEGENDRE};
static const quorix_family_params lobatto = {.family = QUORIX_GAUSS_LOBATTO};
static const quorix_family_params radau = {.family = QUORIX_GAUSS_RADAU};
/* A record that was cleared but never filled in: 0 is deliberately no family, so it is refused and
   not taken for some default. */
static const quorix_family_params zeroed = {0};
/* One past the last family, which the expected message prints as 8. A family added after
   Gauss-Laguerre would move this limit and that message. */
static const quorix_family_params beyond = {.family = QUORIX_GAUSS_LAGUERRE + 1};
static const quorix_family_params legendre_alpha = {QUORIX_GAUSS_LEGENDRE, 0, 0.5, 0.0};
static const quorix_family_params lobatto_kind = {QUORIX_GAUSS_LOBATTO, 1, 0.0, 0.0};
/* A NaN in a parameter the family does not take must be refused like any nonzero value. It is
   neither below nor above 0, so only a test for inequality with 0 catches it. */
static const quorix_family_params radau_beta_nan = {QUORIX_GAUSS_RADAU, 0, 0.0, NAN};
static const quorix_family_params chebyshev_third = {.family = QUORIX_GAUSS_CHEBYSHEV, .kind = 3};
static const quorix_family_params chebyshev_no_kind = {.family = QUORIX_GAUSS_CHEBYSHEV};
static const quorix_family_params chebyshev_kind_5 = {.family = QUORIX_GAUSS_CHEBYSHEV, .kind = 5};
static const quorix_family_params chebyshev_kind_minus_1 = {.family = QUORIX_GAUSS_CHEBYSHEV, .kind = -1};
static const quorix_family_params chebyshev_alpha = {QUORIX_GAUSS_CHEBYSHEV, 2, -0.5, 0.0};
static const quorix_family_params jacobi = {QUORIX_GAUSS_JACOBI, 0, 0.5, 1.5};
/* Exactly the lower limit, which is excluded: the parameter must be greater than -1. */
static const quorix_family_params jacobi_alpha_minus_1 = {QUORIX_GAUSS_JACOBI, 0, -1.0, 0.0};
static const quorix_family_params jacobi_beta_inf = {QUORIX_GAUSS_JACOBI, 0, 0.0, INFINITY};
static const quorix_family_params hermite = {.family = QUORIX_GAUSS_HERMITE};
static const quorix_family_params hermite_alpha = {QUORIX_GAUSS_HERMITE, 0, 1.0, 0.0};
static const quorix_family_params laguerre = {QUORIX_GAUSS_LAGUERRE, 0, 2.0, 0.0};
static const quorix_family_params laguerre_beta = {QUORIX_GAUSS_LAGUERRE, 0, 2.0, 0.5};
static const quorix_family_params laguerre_alpha_nan = {QUORIX_GAUSS_LAGUERRE, 0, NAN, 0.0};
/* Above the upper limit of 1e6 on the parameter itself, so it is refused whatever the order is. */
static const quorix_family_params laguerre_huge = {QUORIX_GAUSS_LAGUERRE, 0, 1e7, 0.0};
/* A valid parameter, but above 10000, from where the order is limited to 20000. The row with n =
   20001 is the first order refused, with an order error and not a parameter error; laguerre, with
   alpha = 2, accepts that same order. */
static const quorix_family_params laguerre_wide = {QUORIX_GAUSS_LAGUERRE, 0, 2e4, 0.0};

/* Short names for the columns of the table below. They are defined after the functions above,
   which therefore are not affected by macros as short as X. */
#define FAST QUORIX_FAST
#define CR QUORIX_CORRECTLY_ROUNDED
#define X QUORIX_FORM_X
#define INTERVAL QUORIX_FORM_INTERVAL
/* 2^53 - 1 = 9007199254740991, the largest order accepted by the entries for rules and nodes of
   Gauss-Legendre; the table tries the next one, MAX_ORDER + 1, as a refusal. */
#define MAX_ORDER ((UINT64_C(1) << 53) - 1)
#define LOG QUORIX_LOG_WEIGHTS

/* The columns follow the fields of bad_call. Several rows are wrong in two ways and so fix the
   order of the checks: kind 0 with form 4 is a family error, alpha = -1 with form 4 a parameter
   error, and n = 1 with first = 5 an order error. Adjacent string literals join into one message,
   so a split inside a sentence changes nothing. */
static const struct bad_call bad_calls[] = {
    /* The family record. */
    {kSlice, NULL, 5, 0, 5, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_NULL_POINTER,
     "quorix_rule_slice(family = NULL, n = 5, first = 0, count = 5): the family record must not be null"},
    {kSlice, &zeroed, 5, 0, 5, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule_slice(family 0, n = 5, first = 0, count = 5): 0 is not a family (QUORIX_GAUSS_LEGENDRE, "
     "...)"},
    {kNode, &beyond, 5, 1, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule_node(family 8, n = 5, k = 1): 8 is not a family (QUORIX_GAUSS_LEGENDRE, ...)"},
    /* Gauss-Chebyshev's kind: one of 1..4, checked before the form. */
    {kSlice, &chebyshev_no_kind, 5, 0, 5, 4, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule_slice(Gauss-Chebyshev (kind 0), n = 5, first = 0, count = 5): the kind must lie in 1..4, "
     "not 0"},
    {kNode, &chebyshev_kind_5, 5, 1, 0, X, CR, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule_node(Gauss-Chebyshev (kind 5), n = 5, k = 1): the kind must lie in 1..4, not 5"},
    {kReference, &chebyshev_kind_minus_1, 5, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_reference_rule(Gauss-Chebyshev (kind -1), n = 5): the kind must lie in 1..4, not -1"},
    {kRule, &chebyshev_alpha, 5, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule(Gauss-Chebyshev (second kind), n = 5): the family takes no parameter alpha, which must be "
     "0"},
    {kSlice, &legendre_alpha, 5, 0, 5, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule_slice(Gauss-Legendre, n = 5, first = 0, count = 5): the family takes no parameter alpha, "
     "which must be 0"},
    {kRule, &lobatto_kind, 5, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule(Gauss-Lobatto, n = 5): the family takes no parameter kind, which must be 0"},
    {kReference, &radau_beta_nan, 5, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_reference_rule(Gauss-Radau, n = 5): the family takes no parameter beta, which must be 0"},
    /* The parameters a family takes: finite and above -1, checked after the
     * family and before the form; those it does not take must be 0. */
    {kRule, &jacobi_alpha_minus_1, 5, 0, 0, 4, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_PARAMETER,
     "quorix_rule(Gauss-Jacobi, n = 5): alpha = -1 must be finite, greater than -1 and at most 1e+06"},
    {kNode, &jacobi_beta_inf, 5, 1, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_PARAMETER,
     "quorix_rule_node(Gauss-Jacobi, n = 5, k = 1): beta = inf must be finite, greater than -1 and at most "
     "1e+06"},
    {kReference, &laguerre_alpha_nan, 5, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_PARAMETER,
     "quorix_reference_rule(Gauss-Laguerre, n = 5): alpha = nan must be finite, greater than -1 and at most "
     "1e+06"},
    /* An order beyond what the method for those parameters serves: the
     * recurrence of Laguerre rules with alpha above 10^4. */
    {kSlice, &laguerre_wide, 20001, 0, 5, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_rule_slice(Gauss-Laguerre, n = 20001, first = 0, count = 5): laguerre rules with alpha above "
     "10000 "
     "(alpha = 20000) have at most 20000 nodes, not n = 20001"},
    {kSlice, &laguerre_huge, 5, 0, 5, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_PARAMETER,
     "quorix_rule_slice(Gauss-Laguerre, n = 5, first = 0, count = 5): alpha = 10000000 must be finite, "
     "greater than -1 and at most 1e+06"},
    {kSlice, &laguerre_beta, 5, 0, 5, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule_slice(Gauss-Laguerre, n = 5, first = 0, count = 5): the family takes no parameter beta, "
     "which must be 0"},
    {kRule, &hermite_alpha, 5, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FAMILY,
     "quorix_rule(Gauss-Hermite, n = 5): the family takes no parameter alpha, which must be 0"},
    /* Nodes that are not cosines have no angle forms; log weights on an
     * interval need a < b. */
    {kSlice, &hermite, 5, 0, 5, QUORIX_FORM_ANGLE, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FORM,
     "quorix_rule_slice(Gauss-Hermite, n = 5, first = 0, count = 5): Gauss-Hermite nodes are not cosines of "
     "angles: QUORIX_FORM_X alone"},
    {kRule, &laguerre, 5, 0, 0, INTERVAL | LOG, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FORM,
     "quorix_rule(Gauss-Laguerre, n = 5): Gauss-Laguerre nodes are not cosines of angles: QUORIX_FORM_X "
     "alone"},
    {kRule, &jacobi, 5, 0, 0, 0x200, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FORM,
     "quorix_rule(Gauss-Jacobi, n = 5): 512 is not a form (QUORIX_FORM_X, ...)"},
    {kSlice, &jacobi, 5, 0, 5, INTERVAL | LOG, FAST, 1, 1, 0, 0, 0, QUORIX_ERROR_BOUND,
     "quorix_rule_slice(Gauss-Jacobi, n = 5, first = 0, count = 5): log weights need a < b, not "
     "a = 1 and b = 1"},
    {kSlice, &jacobi, 5, 0, 5, INTERVAL, FAST, 1, 1, 0, 0, 0, QUORIX_OK, ""},
    {kRule, &hermite, 5, 0, 0, X | LOG, FAST, 0, 1, 0, 0, 0, QUORIX_OK, ""},
    {kNode, &jacobi, 5, 1, 0, X, CR, 0, 1, 0, 0, 0, QUORIX_ERROR_UNSUPPORTED,
     "quorix_rule_node(Gauss-Jacobi, n = 5, k = 1): Gauss-Jacobi has no correctly rounded rules yet"},
    /* The recurrence's orders stop at 20000 (O(n) work per node); the
     * Laguerre rows' own rule serves every order. */
    {kSlice, &laguerre, 20001, 0, 1, X, FAST, 0, 1, 0, 0, 0, QUORIX_OK, ""},
    {kReference, &hermite, 20001, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_reference_rule(Gauss-Hermite, n = 20001): the order n must be at most 20000"},
    {kNode, &jacobi, 20001, 1, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_OK, ""},
    /* Form and accuracy, and what the library does not compute. */
    {kSlice, &legendre, 5, 0, 5, 4, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FORM,
     "quorix_rule_slice(Gauss-Legendre, n = 5, first = 0, count = 5): 4 is not a form (QUORIX_FORM_X, ...)"},
    {kRule, &radau, 5, 0, 0, -1, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_FORM,
     "quorix_rule(Gauss-Radau, n = 5): -1 is not a form (QUORIX_FORM_X, ...)"},
    {kSlice, &legendre, 5, 0, 5, X, 2, 0, 1, 0, 0, 0, QUORIX_ERROR_ACCURACY,
     "quorix_rule_slice(Gauss-Legendre, n = 5, first = 0, count = 5): 2 is not an accuracy (QUORIX_FAST, "
     "QUORIX_CORRECTLY_ROUNDED)"},
    {kNode, &legendre, 5, 1, 0, X, -1, 0, 1, 0, 0, 0, QUORIX_ERROR_ACCURACY,
     "quorix_rule_node(Gauss-Legendre, n = 5, k = 1): -1 is not an accuracy (QUORIX_FAST, "
     "QUORIX_CORRECTLY_ROUNDED)"},
    {kSlice, &lobatto, 5, 0, 5, X, CR, 0, 1, 0, 0, 0, QUORIX_ERROR_UNSUPPORTED,
     "quorix_rule_slice(Gauss-Lobatto, n = 5, first = 0, count = 5): Gauss-Lobatto has no correctly rounded "
     "rules yet"},
    {kNode, &radau, 5, 1, 0, X, CR, 0, 1, 0, 0, 0, QUORIX_ERROR_UNSUPPORTED,
     "quorix_rule_node(Gauss-Radau, n = 5, k = 1): Gauss-Radau has no correctly rounded rules yet"},
    {kReference, &lobatto, 5, 0, 0, X, FAST, 0, 1, 0, 0, 1, QUORIX_ERROR_UNSUPPORTED,
     "quorix_reference_rule(Gauss-Lobatto, n = 5): Gauss-Lobatto has no interruptible reference rule: pass "
     "keep_going = NULL"},
    {kReference, &chebyshev_third, 5, 0, 0, X, FAST, 0, 1, 0, 0, 1, QUORIX_ERROR_UNSUPPORTED,
     "quorix_reference_rule(Gauss-Chebyshev (third kind), n = 5): Gauss-Chebyshev has no interruptible "
     "reference rule: pass keep_going = NULL"},
    /* Orders: below each family's least one, above the largest; the order
     * is checked before the slice. */
    {kSlice, &lobatto, 1, 5, 1, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_rule_slice(Gauss-Lobatto, n = 1, first = 5, count = 1): the order n must be at least 2"},
    {kRule, &radau, 0, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_rule(Gauss-Radau, n = 0): the order n must be at least 1"},
    {kRule, &chebyshev_third, 0, 0, 0, INTERVAL, CR, 0, 1, 1, 1, 0, QUORIX_ERROR_ORDER,
     "quorix_rule(Gauss-Chebyshev (third kind), n = 0): the order n must be at least 1"},
    {kNode, &legendre, 0, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_rule_node(Gauss-Legendre, n = 0, k = 0): the order n must be at least 1"},
    {kSlice, &legendre, MAX_ORDER + 1, 0, 1, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_rule_slice(Gauss-Legendre, n = 9007199254740992, first = 0, count = 1): the order n must be at "
     "most 9007199254740991"},
    {kNode, &radau, UINT64_MAX, 1, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_rule_node(Gauss-Radau, n = 18446744073709551615, k = 1): the order n must be at most "
     "9007199254740991"},
    {kReference, &legendre, (UINT64_C(1) << 31), 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_reference_rule(Gauss-Legendre, n = 2147483648): the order n must be at most 2147483647"},
    {kReference, &lobatto, 1, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_ORDER,
     "quorix_reference_rule(Gauss-Lobatto, n = 1): the order n must be at least 2"},
    /* Indices and slices, the last one where first + count overflows. */
    {kNode, &lobatto, 5, 0, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_INDEX,
     "quorix_rule_node(Gauss-Lobatto, n = 5, k = 0): the index k must lie in 1..n"},
    {kNode, &legendre, 5, 6, 0, X, CR, 0, 1, 0, 0, 0, QUORIX_ERROR_INDEX,
     "quorix_rule_node(Gauss-Legendre, n = 5, k = 6): the index k must lie in 1..n"},
    {kSlice, &radau, 5, 3, 3, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_SLICE,
     "quorix_rule_slice(Gauss-Radau, n = 5, first = 3, count = 3): the elements [first, first + count) must "
     "lie "
     "in [0, n)"},
    {kSlice, &legendre, 5, 6, 0, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_SLICE,
     "quorix_rule_slice(Gauss-Legendre, n = 5, first = 6, count = 0): the elements [first, first + count) "
     "must "
     "lie in [0, n)"},
    {kSlice, &lobatto, 5, 2, UINT64_MAX, X, FAST, 0, 1, 0, 0, 0, QUORIX_ERROR_SLICE,
     "quorix_rule_slice(Gauss-Lobatto, n = 5, first = 2, count = 18446744073709551615): the elements [first, "
     "first + count) must lie in [0, n)"},
    /* Null buffers, checked after the slice; none to write is no refusal. */
    {kSlice, &legendre, 5, 0, 5, X, FAST, 0, 1, 1, 0, 0, QUORIX_ERROR_NULL_POINTER,
     "quorix_rule_slice(Gauss-Legendre, n = 5, first = 0, count = 5): the output buffers must not be null"},
    {kRule, &radau, 5, 0, 0, X, FAST, 0, 1, 0, 1, 0, QUORIX_ERROR_NULL_POINTER,
     "quorix_rule(Gauss-Radau, n = 5): the output buffers must not be null"},
    {kReference, &lobatto, 3, 0, 0, X, FAST, 0, 1, 1, 1, 0, QUORIX_ERROR_NULL_POINTER,
     "quorix_reference_rule(Gauss-Lobatto, n = 3): the output buffers must not be null"},
    {kNode, &lobatto, 5, 1, 0, X, FAST, 0, 1, 1, 0, 0, QUORIX_ERROR_NULL_POINTER,
     "quorix_rule_node(Gauss-Lobatto, n = 5, k = 1): the node record must not be null"},
    {kSlice, &lobatto, 5, 5, 0, X, FAST, 0, 1, 1, 1, 0, QUORIX_OK, ""},
    {kRule, &legendre, 0, 0, 0, INTERVAL, CR, 0, 1, 1, 1, 0, QUORIX_OK, ""},
    {kReference, &legendre, 0, 0, 0, X, FAST, 0, 1, 1, 1, 0, QUORIX_OK, ""},
    /* Bounds: checked in the interval form only, last. */
    {kSlice, &radau, 5, 0, 5, INTERVAL, FAST, -INFINITY, 1, 0, 0, 0, QUORIX_ERROR_BOUND,
     "quorix_rule_slice(Gauss-Radau, n = 5, first = 0, count = 5): the bounds a = -inf and b = 1 must be "
     "finite"},
    {kRule, &legendre, 5, 0, 0, INTERVAL, CR, 0, NAN, 0, 0, 0, QUORIX_ERROR_BOUND,
     "quorix_rule(Gauss-Legendre, n = 5): the bounds a = 0 and b = nan must be finite"},
    {kSlice, &legendre, 5, 0, 5, QUORIX_FORM_END_ANGLE, FAST, NAN, INFINITY, 0, 0, 0, QUORIX_OK, ""},
};

/* Turns a row into the call it describes and returns its status. The error pointer is passed on as
   it is and may be null, which is how check_refusals runs each row without a record. */
static quorix_status make_bad_call(const struct bad_call* c, quorix_error* error, double* nodes,
                                   double* weights) {
  double* node_buffer = c->null_nodes ? NULL : nodes;
  double* weight_buffer = c->null_weights ? NULL : weights;
  switch (c->entry) {
    case kNode:
      /* The node record is laid over the nodes array, whose eight doubles have room for its three.
         The same untouched test then covers the record as well as the buffers. */
      return quorix_rule_node(c->family, c->n, c->first_or_k, c->accuracy,
                              c->null_nodes ? NULL : (quorix_node*)(void*)nodes, error);
    case kSlice:
      return quorix_rule_slice(c->family, c->n, c->first_or_k, c->count, c->form, c->accuracy, c->a, c->b,
                               node_buffer, weight_buffer, error);
    case kRule:
      return quorix_rule(c->family, c->n, c->form, c->accuracy, c->a, c->b, node_buffer, weight_buffer,
                         error);
    case kReference: {
      /* The limit is never reached, so a row with keep_going is refused because of the callback
         itself and not because it stopped the rule. The context is passed even with a null
         callback. */
      struct keep_going_state state = {0, 1 << 30};
      return quorix_reference_rule(c->family, c->n, node_buffer, weight_buffer,
                                   c->with_keep_going ? keep_going_until : NULL, &state, error);
    }
  }
  /* No enumerator of entry gets here. The value matches no code in the table, so a row with
     another entry would be reported as a failure. */
  return -1;
}

/* Runs each row twice, without and then with an error record, and checks the status both times:
   leaving out the record must not change the outcome. Afterwards it checks the names of the status
   codes. */
static void check_refusals(void) {
  /* Must hold everything that an accepted row writes, at present at most five elements. A new
     QUORIX_OK row with more than eight would write past these arrays; refused rows may ask for any
     count, as they write nothing. */
  enum { kBuffer = 8 };
  for (size_t i = 0; i < sizeof bad_calls / sizeof bad_calls[0]; ++i) {
    const struct bad_call* c = &bad_calls[i];
    double nodes[kBuffer], weights[kBuffer];
    for (int with_record = 0; with_record <= 1; ++with_record) {
      fill_sentinel(nodes, kBuffer);
      fill_sentinel(weights, kBuffer);
      /* In the pass without a record this stays as it is, so a failure there prints the code -1
         and "not written" beside the returned status. */
      quorix_error error = {-1, "not written"};
      const quorix_status status = make_bad_call(c, with_record ? &error : NULL, nodes, weights);
      char detail[700];
      snprintf(detail, sizeof detail, "returned %s (%d), record %s (%d) \"%s\"", quorix_status_name(status),
               (int)status, quorix_status_name(error.code), (int)error.code, error.message);
      if (status != c->code) fail(c->message, detail);
      /* The record must agree with the returned status and carry the exact message; for an
         accepted call that is QUORIX_OK and an empty string. */
      if (with_record && (error.code != c->code || strcmp(error.message, c->message) != 0)) {
        fail(c->message, detail);
      }
      /* Accepted calls are exempt because they are meant to write. For the others the whole of
         both buffers is compared, including the part beyond the requested count. */
      if (c->code != QUORIX_OK && (!untouched(nodes, kBuffer) || !untouched(weights, kBuffer))) {
        fail(c->message, "a refused call wrote into its outputs");
      }
    }
  }

  /* Every code has its name; a value that is none says so. */
  static const char* const names[] = {"QUORIX_OK",
                                      "QUORIX_ERROR_NULL_POINTER",
                                      "QUORIX_ERROR_FAMILY",
                                      "QUORIX_ERROR_FORM",
                                      "QUORIX_ERROR_ACCURACY",
                                      "QUORIX_ERROR_UNSUPPORTED",
                                      "QUORIX_ERROR_ORDER",
                                      "QUORIX_ERROR_INDEX",
                                      "QUORIX_ERROR_SLICE",
                                      "QUORIX_ERROR_BOUND",
                                      "QUORIX_ERROR_OUT_OF_MEMORY",
                                      "QUORIX_INTERRUPTED",
                                      "QUORIX_ERROR_INTERNAL",
                                      "QUORIX_ERROR_PARAMETER"};
  /* The position in names is the numeric value of the code, so the list must keep the order of the
     enumeration: QUORIX_OK is 0 and QUORIX_ERROR_PARAMETER is 13. */
  for (int code = 0; code < (int)(sizeof names / sizeof names[0]); ++code) {
    if (strcmp(quorix_status_name(code), names[code]) != 0) fail(names[code], quorix_status_name(code));
  }
  /* 14 is the first value past the list. A new status code needs its name at the end of names and
     a higher number here. */
  if (strcmp(quorix_status_name(14), "unknown status") != 0) fail("quorix_status_name(14)", "");
  if (strcmp(quorix_status_name(-1), "unknown status") != 0) fail("quorix_status_name(-1)", "");
}

/* ------------------------------------------------------------------------
 * Threads: each calls with its own record, refusals and results at once; a
 * message or a result shared between calls (a static buffer, say) mixes
 * them up. */

enum { kThreads = 6, kRounds = 2000 };

/* Alternates a refusal and a success, 2000 times, and returns how many calls went wrong. It reads
   shared constants only and leaves the reporting to the thread that joins it. */
static void* call_repeatedly(void* argument) {
  /* The argument is the thread's index, 0 to 5, giving orders 3 to 8. With different orders the
     expected messages differ between threads, so one that comes from another call is recognised. */
  const uint64_t n = 3 + (uint64_t)(intptr_t)argument; /* one order per thread */
  const quorix_family_params family = {.family = QUORIX_GAUSS_LOBATTO};
  char expected[QUORIX_MESSAGE_SIZE];
  /* For index 0 this is the text for n = 3, k = 4: the index just past the last node. */
  snprintf(expected, sizeof expected,
           "quorix_rule_node(Gauss-Lobatto, n = %llu, k = %llu): the index k must lie in 1..n",
           (unsigned long long)n, (unsigned long long)(n + 1));
  /* Computed once before the loop; each successful call must reproduce the bits of its theta. */
  const quorix_node truth = cxx_lobatto_pair(0, n, 2);
  long wrong = 0;
  for (int round = 0; round < kRounds; ++round) {
    quorix_error error;
    quorix_node node;
    if (quorix_rule_node(&family, n, n + 1, QUORIX_FAST, &node, &error) != QUORIX_ERROR_INDEX ||
        strcmp(error.message, expected) != 0) {
      ++wrong;
    }
    /* Uses the record that the refusal has just filled, so the empty message also shows that a
       success clears what an earlier call left. */
    if (quorix_rule_node(&family, n, 2, QUORIX_FAST, &node, &error) != QUORIX_OK ||
        error.message[0] != '\0' || bits(node.theta) != bits(truth.theta)) {
      ++wrong;
    }
  }
  /* The count travels in the pointer value itself, so there is no memory to hand over; zero
     arrives in check_threads as a null pointer. */
  return (void*)(intptr_t)wrong;
}

static void check_threads(void) {
  pthread_t threads[kThreads];
  for (intptr_t t = 0; t < kThreads; ++t) {
    /* The index is passed by value inside the pointer. Passing the address of t would let a thread
       read it after the loop has moved on, and two threads could get the same order. */
    if (pthread_create(&threads[t], NULL, call_repeatedly, (void*)t) != 0) {
      fail("threads", "pthread_create failed");
      return;
    }
  }
  for (int t = 0; t < kThreads; ++t) {
    void* wrong;
    /* Waits for the thread before its count is read, and fail is called only from here, so the
       failure counter is never touched by two threads. */
    pthread_join(threads[t], &wrong);
    if (wrong != NULL) fail("threads", "a call saw another thread's message or result");
  }
}

/* The groups do not depend on each other's results, and each runs whatever the earlier ones found,
   so the exit status covers them all. */
int main(void) {
  check_forms();
  check_nodes();
  check_references();
  check_parametric();
  check_refusals();
  check_threads();
  if (failures > 0) {
    fprintf(stderr, "c_api_test: %d disagreements\n", failures);
    return 1;
  }
  printf("c_api_test: the C interface agrees with the C++ functions and refuses as documented\n");
  return 0;
}
