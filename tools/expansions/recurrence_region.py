def small_n(alpha, beta):
    return 0
