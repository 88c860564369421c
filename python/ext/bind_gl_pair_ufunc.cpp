// The NumPy ufunc gl_pair(n, k) -> (theta, weight): GLPair element by
// element over arrays of orders and indices, with NumPy's broadcasting,
// out= and dtype dispatch.
//
// Its loops are ArrayMethods (NumPy's C API, PyUFunc_AddLoopFromSpec), one
// for every ordered pair of integer dtypes, so that no argument is cast: a
// float has no loop and is refused, not truncated. An ArrayMethod's loop
// returns a status, which a legacy inner loop cannot: the first element
// outside the domain stops the call with a Python exception.
#include <pybind11/pybind11.h>

#define NPY_NO_DEPRECATED_API NPY_2_0_API_VERSION
#define NPY_TARGET_VERSION NPY_2_0_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/dtype_api.h>
#include <numpy/ufuncobject.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "bindings.hpp"
#include "families/legendre/gl_pairs.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

// The signature NumPy would write for the ufunc, with its inputs named.
// NumPy names a ufunc's inputs x1, x2 in the first line of its generated
// __doc__; the ufunc's own __doc__ (NumPy 2.1 gave ufuncs a __dict__)
// takes its place in help() and in every other reader of __doc__.
constexpr const char* kGLPairSignature =
    "gl_pair(n, k, /, [out1, out2], / [, out=(None, None)], *, where=True, casting='same_kind', "
    "order='K', dtype=None, subok=True[, signature])\n\n";

constexpr const char* kGLPairUfuncDoc =
    "Node k of the n-point Gauss\u2013Legendre rule, element by element: the angle theta (the node "
    "is cos(theta)) and the weight, as two float64 arrays, each element bit for bit "
    "_quorix.GLPair(n, k).\n"
    "\n"
    "n and k are integers of any NumPy integer dtype, or Python ints (taken as int64), and "
    "broadcast against each other. Floats are refused (TypeError) rather than truncated. Every "
    "element must satisfy 1 <= k <= n <= 2**53 - 1; the first element found outside raises "
    "ValueError naming its n and k, and the outputs are then only partly written.";

// v as the library's unsigned argument; a negative v as 0, which the
// library refuses for the same reason (an order or index below 1).
template <class T>
std::uint64_t AsArgument(T v) {
  if constexpr (std::is_signed_v<T>) {
    if (v < 0) return 0;
  }
  return static_cast<std::uint64_t>(v);
}

// Why (n, k) has no node, in the library's own words (the end of the
// message of GLPair's std::domain_error, after "GLPair(n = ..., k = ...): ").
template <class N, class K>
std::string OutOfDomainReason(N n, K k) {
  const std::string message = detail::NodeDomainMessage("", AsArgument(n), AsArgument(k), 1);
  return message.substr(message.find("): ") + 3);
}

template <class N, class K>
bool InDomain(N n, K k) {
  return n >= 1 && k >= 1 && static_cast<std::uint64_t>(n) <= kMaxOrder &&
         static_cast<std::uint64_t>(k) <= static_cast<std::uint64_t>(n);
}

// Sets the ValueError of the loop. NumPy runs loops without the interpreter
// lock when they need no Python object; it is taken here for the error.
// Nothing may propagate out of the loop through NumPy's C frames: should
// the message itself not fit in memory, the error is a MemoryError.
template <class N, class K>
void RaiseOutOfDomain(N n, K k) noexcept {
  const PyGILState_STATE state = PyGILState_Ensure();
  try {
    const std::string message =
        "gl_pair(n = " + std::to_string(n) + ", k = " + std::to_string(k) + "): " + OutOfDomainReason(n, k);
    PyErr_SetString(PyExc_ValueError, message.c_str());
  } catch (...) {
    PyErr_NoMemory();
  }
  PyGILState_Release(state);
}

// The strided loop of one signature: inputs n (type N) and k (type K),
// outputs theta and weight (float64). NumPy hands it aligned data only.
//
// It takes the pairs kBlock at a time: each is checked and converted into a
// buffer, the block is computed as one batch (detail::FillGLPairs, which
// evaluates the formula's nodes several at a time on vector lanes, each
// exactly as GLPair does) and the results are scattered into the outputs.
// At the first element outside the domain, the elements before it are
// written and the loop stops.
constexpr npy_intp kBlock = 256;

template <class N, class K>
int GLPairLoop(PyArrayMethod_Context* /*context*/, char* const* data, const npy_intp* dimensions,
               const npy_intp* strides, NpyAuxData* /*auxdata*/) noexcept {
  const npy_intp count = dimensions[0];
  const char* n_in = data[0];
  const char* k_in = data[1];
  char* theta_out = data[2];
  char* weight_out = data[3];
  std::uint64_t orders[kBlock];
  std::uint64_t indices[kBlock];
  double theta[kBlock];
  double weight[kBlock];
  for (npy_intp start = 0; start < count; start += kBlock) {
    const npy_intp size = std::min(kBlock, count - start);
    npy_intp checked = 0;
    for (; checked < size; ++checked) {
      const N n = *reinterpret_cast<const N*>(n_in);
      const K k = *reinterpret_cast<const K*>(k_in);
      if (!InDomain(n, k)) break;
      orders[checked] = static_cast<std::uint64_t>(n);
      indices[checked] = static_cast<std::uint64_t>(k);
      n_in += strides[0];
      k_in += strides[1];
    }
    detail::FillGLPairs(static_cast<std::size_t>(checked), orders, indices, theta, weight);
    for (npy_intp i = 0; i < checked; ++i) {
      *reinterpret_cast<double*>(theta_out) = theta[i];
      *reinterpret_cast<double*>(weight_out) = weight[i];
      theta_out += strides[2];
      weight_out += strides[3];
    }
    if (checked < size) {
      RaiseOutOfDomain(*reinterpret_cast<const N*>(n_in), *reinterpret_cast<const K*>(k_in));
      return -1;
    }
  }
  return 0;
}

// The integer types NumPy has a dtype for. Every ordered pair of them gets
// a loop of its own, so integer arguments are never cast.
template <class... T>
struct TypeList {};
using IntegerTypes = TypeList<npy_byte, npy_ubyte, npy_short, npy_ushort, npy_int, npy_uint, npy_long,
                              npy_ulong, npy_longlong, npy_ulonglong>;

// The DType class of each of them, from NumPy's table of them.
template <class T>
PyArray_DTypeMeta* DTypeOf() {
  if constexpr (std::is_same_v<T, npy_byte>) return &PyArray_ByteDType;
  if constexpr (std::is_same_v<T, npy_ubyte>) return &PyArray_UByteDType;
  if constexpr (std::is_same_v<T, npy_short>) return &PyArray_ShortDType;
  if constexpr (std::is_same_v<T, npy_ushort>) return &PyArray_UShortDType;
  if constexpr (std::is_same_v<T, npy_int>) return &PyArray_IntDType;
  if constexpr (std::is_same_v<T, npy_uint>) return &PyArray_UIntDType;
  if constexpr (std::is_same_v<T, npy_long>) return &PyArray_LongDType;
  if constexpr (std::is_same_v<T, npy_ulong>) return &PyArray_ULongDType;
  if constexpr (std::is_same_v<T, npy_longlong>) return &PyArray_LongLongDType;
  if constexpr (std::is_same_v<T, npy_ulonglong>) return &PyArray_ULongLongDType;
  if constexpr (std::is_same_v<T, npy_double>) return &PyArray_DoubleDType;
}

// Registers the loop (N, K) -> (float64, float64).
template <class N, class K>
void AddLoop(PyObject* ufunc) {
  PyArray_DTypeMeta* dtypes[4] = {DTypeOf<N>(), DTypeOf<K>(), DTypeOf<npy_double>(), DTypeOf<npy_double>()};
  PyType_Slot slots[] = {{NPY_METH_strided_loop, reinterpret_cast<void*>(&GLPairLoop<N, K>)}, {0, nullptr}};
  // The loop computes with integers and the library's own double
  // arithmetic, whose floating-point flags carry no message for the caller.
  PyArrayMethod_Spec method = {"gl_pair", 2,    2, NPY_NO_CASTING, NPY_METH_NO_FLOATINGPOINT_ERRORS,
                               dtypes,    slots};
  if (PyUFunc_AddLoopFromSpec(ufunc, &method) < 0) throw py::error_already_set();
}

template <class N, class... K>
void AddLoopsWithOrder(PyObject* ufunc, TypeList<K...>) {
  (AddLoop<N, K>(ufunc), ...);
}

template <class... N>
void AddAllLoops(PyObject* ufunc, TypeList<N...>) {
  (AddLoopsWithOrder<N>(ufunc, IntegerTypes{}), ...);
}

// NumPy's one-letter code of the dtype of T ('b' for npy_byte, ...).
template <class T>
char TypeCode() {
  return DTypeOf<T>()->singleton->type;
}

// "NK->dd" for each loop, the form of ufunc.types, one line per type of n.
// The ufunc's types attribute lists legacy loops only, so it is empty for
// this ufunc, whose loops are ArrayMethods: its __doc__ lists them instead.
template <class N, class... K>
std::string LoopsWithOrder(TypeList<K...>) {
  std::string line = "   ";
  ((line += std::string(" ") + TypeCode<N>() + TypeCode<K>() + "->dd"), ...);
  return line + "\n";
}

template <class... N>
std::string LoopTypes(TypeList<N...>) {
  return (LoopsWithOrder<N>(IntegerTypes{}) + ...);
}

std::string GLPairDoc() {
  return std::string(kGLPairSignature) + kGLPairUfuncDoc +
         "\n\nLoops, (n, k) -> (theta, weight) in the type codes of numpy.dtype.char: one for each "
         "ordered pair of NumPy's integer types, so that no argument is cast (the ufunc's types "
         "attribute, which lists legacy loops only, is empty):\n" +
         LoopTypes(IntegerTypes{});
}

// A Python int has no dtype of its own. For gl_pair it becomes the default
// integer (int64) whatever the other argument is: n and k are two separate
// quantities, not operands of one arithmetic operation, so NumPy's rule for
// operators (a Python int takes the other argument's dtype) would make
// gl_pair(1000, k) fail for a k of dtype int8 for no reason. NumPy converts
// the int (OverflowError if it does not fit) and runs the loop of the pair.
int PromotePythonInts(PyObject* /*ufunc*/, PyArray_DTypeMeta* const op_dtypes[],
                      PyArray_DTypeMeta* const /*signature*/[], PyArray_DTypeMeta* new_op_dtypes[]) {
  for (int i = 0; i < 2; ++i) {
    PyArray_DTypeMeta* dtype = op_dtypes[i] == &PyArray_PyLongDType ? &PyArray_DefaultIntDType : op_dtypes[i];
    Py_INCREF(dtype);
    new_op_dtypes[i] = dtype;
  }
  new_op_dtypes[2] = nullptr;
  new_op_dtypes[3] = nullptr;
  return 0;
}

void AddPythonIntPromoter(PyObject* ufunc) {
  py::object integer =
      py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyArray_IntAbstractDType));
  py::tuple dtypes = py::make_tuple(integer, integer, py::none(), py::none());
  py::capsule promoter(reinterpret_cast<void*>(&PromotePythonInts), "numpy._ufunc_promoter");
  if (PyUFunc_AddPromoter(ufunc, dtypes.ptr(), promoter.ptr()) < 0) throw py::error_already_set();
}

}  // namespace

void bind_gl_pair_ufunc(py::module_& m) {
  if (_import_array() < 0 || _import_umath() < 0) throw py::error_already_set();
  // A ufunc without legacy loops: its loops are ArrayMethods, added below.
  auto ufunc = py::reinterpret_steal<py::object>(PyUFunc_FromFuncAndData(
      nullptr, nullptr, nullptr, 0, 2, 2, PyUFunc_None, "gl_pair", kGLPairUfuncDoc, 0));
  if (!ufunc) throw py::error_already_set();
  AddAllLoops(ufunc.ptr(), IntegerTypes{});
  AddPythonIntPromoter(ufunc.ptr());
  ufunc.attr("__doc__") = GLPairDoc();
  m.attr("gl_pair") = ufunc;
}

}  // namespace quorix::python_ext
