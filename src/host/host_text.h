#pragma once
// Text rules of the host: every text that crosses to the app (arguments, dropped paths, language
// codes, method names) is UTF-8; the system hands the host UTF-16. Plain C++, shared by every
// platform.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The UTF-8 form of a zero-terminated UTF-16 text (it ends at the first zero unit, if any). A text
// holding a lone surrogate (invalid UTF-16) gives an empty result, as does an empty text.
std::string ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD (for texts shown to the user).
std::u16string fromUtf8(std::string_view text);

// The UTF-8 form of exactly these units; a lone surrogate becomes U+FFFD (the replacement
// character).
std::string toUtf8Replacing(std::u16string_view text);

// The command-line arguments for the app: every argument after the first (the program path),
// through ToUtf8, in order; an argument that converts to nothing stays as an empty text. None (the
// system could not split the command line) gives an empty list.
std::vector<std::string> CommandLineArgumentsUtf8(const std::optional<std::vector<std::u16string>> &arguments);

// The dropped items (UTF-16 paths, as Windows gives them) as UTF-8 paths, exactly, in the order of
// the drop. Items without a path are left out, and so are the few that have no UTF-8 form (a lone
// surrogate): the channel carries UTF-8 texts, and any text put in their place would name another
// file.
std::vector<std::string> collectDroppedPaths(const std::vector<std::u16string> &items);

// The dropped items as the file system names them (the bytes of a Linux path), kept byte for
// byte, in the order of the drop. Empty items are left out, and so are names that are not UTF-8,
// for the same reason.
std::vector<std::string> collectNativeDroppedPaths(const std::vector<std::string> &items);

} // namespace host
