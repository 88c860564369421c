// quorix_status_name: the names of the C interface's status codes.
#include "quorix/quorix.h"

// Maps a status code to its own spelling through a switch. Every path returns a string literal, so
// the result is never null, lives as long as the program and must not be freed or written to.
const char* quorix_status_name(quorix_status status) noexcept {
  switch (status) {
    case QUORIX_OK:
      return "QUORIX_OK";
    case QUORIX_ERROR_NULL_POINTER:
      return "QUORIX_ERROR_NULL_POINTER";
    case QUORIX_ERROR_FAMILY:
      return "QUORIX_ERROR_FAMILY";
    case QUORIX_ERROR_FORM:
      return "QUORIX_ERROR_FORM";
    case QUORIX_ERROR_ACCURACY:
      return "QUORIX_ERROR_ACCURACY";
    case QUORIX_ERROR_UNSUPPORTED:
      return "QUORIX_ERROR_UNSUPPORTED";
    case QUORIX_ERROR_ORDER:
      return "QUORIX_ERROR_ORDER";
    case QUORIX_ERROR_INDEX:
      return "QUORIX_ERROR_INDEX";
    case QUORIX_ERROR_SLICE:
      return "QUORIX_ERROR_SLICE";
    case QUORIX_ERROR_BOUND:
      return "QUORIX_ERROR_BOUND";
    case QUORIX_ERROR_OUT_OF_MEMORY:
      return "QUORIX_ERROR_OUT_OF_MEMORY";
    case QUORIX_INTERRUPTED:
      return "QUORIX_INTERRUPTED";
    case QUORIX_ERROR_INTERNAL:
      return "QUORIX_ERROR_INTERNAL";
    case QUORIX_ERROR_PARAMETER:
      return "QUORIX_ERROR_PARAMETER";
    // Reached by a number that matches no case above; a new status code also lands here until it
    // is given a case.
    default:
      return "unknown status";
  }
}
