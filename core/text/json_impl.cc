// The one translation unit that compiles Boost.JSON's implementation: the
// library is used header-only in the native and the WebAssembly build alike.
#include <boost/json/src.hpp>
