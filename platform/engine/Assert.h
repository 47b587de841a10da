// LUMEKO_ASSERT(condition, fix): the checks at the engine's entry points that take a reference, an index or a
// registration. A failed check stops the program at once with the place, the condition and what to do about
// it, so that the message is the fix rather than a puzzle:
//
//     platform/engine/Ref.h:31: a Ref used while unset or after its object was freed
//       fix: test the reference first (`if (ref)`), or use ref.Get(), which gives nullptr
//       (failed: Get() != nullptr)
//
// On in debug builds, in the builds testers get (RelWithDebInfo keeps asserts) and in the sanitizer and fuzz
// builds (LUMEKO_ASSERTS); off in Release (NDEBUG), where the condition is not evaluated. A condition must
// therefore have no effect the program relies on. Content errors are data, reported and survived (see
// docs/content-format.md): these checks are for mistakes in code, which no content can cause.
#pragma once

namespace lumeko::detail {
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* what, const char* fix);
}  // namespace lumeko::detail

#if !defined(NDEBUG) || defined(LUMEKO_ASSERTS)
#define LUMEKO_ASSERTS_ON 1
/// `what` says what went wrong, `fix` what the caller should do instead; both are string literals.
#define LUMEKO_ASSERT(condition, what, fix) \
    ((condition) ? static_cast<void>(0) : ::lumeko::detail::AssertFailed(__FILE__, __LINE__, #condition, what, fix))
#else
#define LUMEKO_ASSERTS_ON 0
#define LUMEKO_ASSERT(condition, what, fix) static_cast<void>(sizeof(!(condition)))
#endif
