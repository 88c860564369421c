/* app [N]: prints the version of Quorix and the N-point Gauss-Legendre rule
 * (default 10) through the C interface, and integrates e^t over [0, 1] with
 * the rule mapped to that interval; exits with 1 if the integral is not
 * within a few units in the last place of e - 1, with 2 if a call fails. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <quorix/quorix.h>

int main(int argc, char** argv) {
  const uint64_t n = argc > 1 ? strtoull(argv[1], NULL, 10) : 10;
  const quorix_family_params legendre = {.family = QUORIX_GAUSS_LEGENDRE};
  quorix_error error;
  printf("Quorix %d.%d.%d\n", QUORIX_VERSION_MAJOR, QUORIX_VERSION_MINOR, QUORIX_VERSION_PATCH);

  /* One node at a time: node k has angle theta_k, the node is cos(theta_k). */
  printf("%4s %24s %24s %24s\n", "k", "theta", "x", "weight");
  for (uint64_t k = 1; k <= n && k <= 20; ++k) {
    quorix_node node;
    if (quorix_rule_node(&legendre, n, k, QUORIX_FAST, &node, &error) != QUORIX_OK) {
      fprintf(stderr, "app: %s\n", error.message);
      return 2;
    }
    printf("%4llu %24.17g %24.17g %24.17g\n", (unsigned long long)k, node.theta, node.x, node.weight);
  }
  if (n > 20) printf("   ... (%llu nodes)\n", (unsigned long long)n);

  /* The whole rule mapped to [0, 1], nodes ascending. */
  double* t = malloc((n > 0 ? n : 1) * sizeof *t);
  double* w = malloc((n > 0 ? n : 1) * sizeof *w);
  if (t == NULL || w == NULL) {
    fprintf(stderr, "app: out of memory\n");
    return 2;
  }
  if (quorix_rule(&legendre, n, QUORIX_FORM_INTERVAL, QUORIX_FAST, 0.0, 1.0, t, w, &error) != QUORIX_OK) {
    fprintf(stderr, "app: %s\n", error.message);
    return 2;
  }
  double integral = 0.0;
  for (uint64_t i = 0; i < n; ++i) integral += w[i] * exp(t[i]);
  free(t);
  free(w);
  const double exact = expm1(1.0);
  const double off = fabs(integral - exact);
  printf("\nintegral of e^t over [0, 1] with n = %llu: %.17g (e - 1 = %.17g, error %.2g)\n",
         (unsigned long long)n, integral, exact, off);

  /* Seven nodes and more integrate e^t to rounding level. */
  if (n >= 7 && off > 8 * 2.220446049250313e-16 * exact) {
    fprintf(stderr, "app: the integral is off by more than rounding\n");
    return 1;
  }
  return 0;
}
