// KOVARRA_LIFETIMEBOUND marks a parameter whose referent the result points
// into (a view of it, for example). Where the compiler knows the attribute
// (clang, so the WebAssembly and fuzzing builds) keeping such a result past a
// temporary argument is a compile error, as `trim(name.value_or(""))` kept in
// a string_view would be.
#pragma once

#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define KOVARRA_LIFETIMEBOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef KOVARRA_LIFETIMEBOUND
#define KOVARRA_LIFETIMEBOUND
#endif
