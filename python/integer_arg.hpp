// Integer arguments that are integers.
//
// pybind11's own integer conversion falls back to int(x) for any number
// object, so np.float32(5.5), Fraction(11, 2) or Decimal("2.5") would
// silently become the order or index 5 or 2. An order or a node index is
// only meaningful as an exact integer: an IntegerArg<T> accepts what Python
// itself accepts as an index (int and bool, NumPy's integers, any object
// with __index__) when its value fits T, and refuses everything else, so
// that the call raises TypeError. It renders in signatures as pybind11's
// integers do.
#ifndef QUORIX_PYTHON_INTEGER_ARG_HPP
#define QUORIX_PYTHON_INTEGER_ARG_HPP

#include <pybind11/pybind11.h>

namespace quorix::python {

template <class T>
struct IntegerArg {
  T value;
};

}  // namespace quorix::python

namespace pybind11::detail {

template <class T>
struct type_caster<quorix::python::IntegerArg<T>> {
  PYBIND11_TYPE_CASTER(quorix::python::IntegerArg<T>,
                       io_name("typing.SupportsInt | typing.SupportsIndex", "int"));

  bool load(handle src, bool /*convert*/) {
    if (!src || PyFloat_Check(src.ptr()) || !PyIndex_Check(src.ptr())) return false;
    const object index = reinterpret_steal<object>(PyNumber_Index(src.ptr()));
    if (!index) {
      PyErr_Clear();
      return false;
    }
    // An exact Python int now: the integer caster checks its range.
    make_caster<T> integer;
    if (!integer.load(index, false)) return false;
    value.value = cast_op<T>(integer);
    return true;
  }

  static handle cast(quorix::python::IntegerArg<T> src, return_value_policy policy, handle parent) {
    return make_caster<T>::cast(src.value, policy, parent);
  }
};

}  // namespace pybind11::detail

#endif  // QUORIX_PYTHON_INTEGER_ARG_HPP
