/*
 * Decides what an address may open as, then records it or hands it on. Open passes the address to
 * Resolve, which checks its length and characters, splits off the scheme and sends the rest to the
 * web, store or file resolver; each returns the resolved text, or none with the reason filled in.
 * Refused and accepted addresses are both journalled. An accepted one is then kept in m_Opened,
 * given to the handler or launched as a child process, and launched children stay in m_Children
 * until OnUpdate finds them finished.
 */
#include "platform/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"

extern char** environ;

namespace Platform {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as below 0x20
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// The address as a log line or a trace shows it: short, and never broken UTF-8.
std::string Shown(std::string_view address) {
    constexpr size_t kLongest = 120;
    // The cut counts bytes and may fall inside a multi-byte character. The text then fails the
    // UTF-8 test below, and its bytes from 0x80 up become '?'.
    std::string text(address.substr(0, kLongest));
    if (!Engine::JsonText::IsUtf8(text))
        for (char& c : text)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return address.size() > kLongest ? text + "..." : text;
}

// "%2F" and the like decoded; none when an escape is malformed.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "a%2" the '%' is at 1 and i + 2 equals the size 3, so it
        // is refused, while "%2F" gives 2 against 3 and passes. The digit tests also keep
        // std::stoi from throwing.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

bool IsApplicationId(std::string_view id) {
    constexpr size_t kLongest = 255;
    return !id.empty() && id.size() <= kLongest && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

std::optional<std::string> ResolveWeb(std::string_view address, std::string_view rest, std::string& reason) {
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
        reason = "a web address needs a host";
        return std::nullopt;
    }
    return std::string(address);
}

std::optional<std::string> ResolveStore(std::string_view rest, const OpenerSettings& settings, std::string& reason) {
    constexpr std::string_view kDetails = "//details?";
    if (!rest.starts_with(kDetails)) {
        reason = "only market://details?id=... addresses are opened";
        return std::nullopt;
    }
    std::optional<std::string_view> id;
    std::string_view query = rest.substr(kDetails.size());
    // The first pair starting with "id=" wins and the others are ignored: "hl=en&id=a.b&id=c"
    // gives "a.b". An empty "id=" also ends the search and is then refused by IsApplicationId.
    while (!query.empty() && !id) {
        const size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        if (pair.starts_with("id=")) id = pair.substr(3);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    }
    if (!id || !IsApplicationId(*id)) {
        reason = "the store address has no application id of letters, digits, '.' and '_'";
        return std::nullopt;
    }
    if (settings.storeAddress.empty()) {
        reason = "no store page is configured (opener.storeAddress)";
        return std::nullopt;
    }
    std::string page = settings.storeAddress;
    // Fills in every "{id}" of the setting, going on after the inserted id so that new text is not
    // searched again. With "p/{id}" and "a.b" the match is at 2 and the search resumes at 5. The
    // id has passed IsApplicationId, so it cannot bring in '&', '/' or '%'.
    for (size_t at = page.find("{id}"); at != std::string::npos; at = page.find("{id}", at + id->size()))
        page.replace(at, 4, *id);
    return page;
}

std::optional<std::string> ResolveFile(std::string_view rest, const std::filesystem::path& contentDirectory,
                                       std::string& reason) {
    // Drops an empty or "localhost" host but keeps the slash after it, so "//localhost/a/b.txt"
    // leaves "/a/b.txt". Without the leading "//" the text is taken as a path as it stands, and
    // may be relative.
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (slash == std::string_view::npos || (!host.empty() && Lower(host) != "localhost")) {
            reason = "a file address must name a file on this machine";
            return std::nullopt;
        }
        rest.remove_prefix(slash);
    }
    std::optional<std::string> decoded = PercentDecoded(rest);
    // Control characters are looked for again after decoding, because an escape such as "%0A" is
    // plain printable text when Resolve checks the raw address.
    if (!decoded || HasControlCharacter(*decoded) || decoded->empty()) {
        reason = "the file address has a malformed path";
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path content = contentDirectory.empty() ? fs::path() : fs::canonical(contentDirectory, ec);
    if (content.empty() || ec) {
        reason = "there is no content folder to open files from";
        return std::nullopt;
    }
    const fs::path asked(*decoded);
    // A relative path starts from the content folder, not from the working directory. The
    // canonical call reports a missing path through ec, so that case ends as "no such file"
    // without an exception.
    const fs::path file = fs::canonical(asked.is_absolute() ? asked : content / asked, ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        reason = "no such file";
        return std::nullopt;
    }
    // Links and ".." are resolved first, so only what really lies inside content/ passes.
    const fs::path inside = file.lexically_relative(content);
    // With content at /g/content, the file /g/content/a/b.html becomes "a/b.html" and passes,
    // while /g/content2/x becomes "../content2/x" and is refused. Comparing path parts catches
    // such a sibling, which a plain text prefix would let through.
    if (inside.empty() || *inside.begin() == "..") {
        reason = "only files inside the content folder are opened";
        return std::nullopt;
    }
    return file.string();
}

}  // namespace

AddressOpener::AddressOpener(Engine::Runtime& runtime, OpenerSettings settings, Mode mode)
    : m_Runtime(runtime), m_Settings(std::move(settings)), m_Mode(mode) {}

// A last pass over the launchers, which does not wait for those still running.
AddressOpener::~AddressOpener() { OnUpdate(m_Runtime); }

std::optional<std::string> AddressOpener::Resolve(const std::string& address, const OpenerSettings& settings,
                                                  const std::filesystem::path& contentDirectory, std::string& reason) {
    if (address.empty()) {
        reason = "the address is empty";
        return std::nullopt;
    }
    if (address.size() > MAX_ADDRESS_LENGTH) {
        reason = "the address is longer than " + std::to_string(MAX_ADDRESS_LENGTH) + " characters";
        return std::nullopt;
    }
    if (HasControlCharacter(address) || !Engine::JsonText::IsUtf8(address)) {
        reason = "the address holds control characters or is not UTF-8 text";
        return std::nullopt;
    }
    const size_t colon = address.find(':');
    const std::string scheme = Lower(std::string_view(address).substr(0, colon));
    // The colon tests come before scheme[0] is read, since ":x" gives an empty scheme. With no
    // colon the whole address lands in scheme, and the npos test refuses it.
    const bool wellFormed = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                            std::all_of(scheme.begin(), scheme.end(), [](char c) {
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                            });
    if (!wellFormed) {
        reason = "the address has no scheme";
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(address).substr(colon + 1);
    if (scheme == "http" || scheme == "https") return ResolveWeb(address, rest, reason);
    if (scheme == "market") return ResolveStore(rest, settings, reason);
    if (scheme == "file") return ResolveFile(rest, contentDirectory, reason);
    reason = "addresses of the scheme '" + scheme + "' are not opened";
    return std::nullopt;
}

std::vector<std::string> AddressOpener::LaunchArguments(const std::string& resolved) { return {LAUNCHER, resolved}; }

bool AddressOpener::Open(const std::string& address) {
    std::string reason;
    std::optional<std::string> resolved = Resolve(address, m_Settings, m_Runtime.Config().contentDirectory, reason);
    if (!resolved) {
        Engine::Log::Warning("address opener: refused '{}': {}", Shown(address), reason);
        Engine::EventJournal::Note("address_refused", [&] {
            return nlohmann::json{{"address", Shown(address)}, {"reason", reason}};
        });
        return false;
    }
    // Written before the handler or launcher runs, so the entry says that the address was
    // accepted; "launched" reflects the mode, not the outcome.
    Engine::EventJournal::Note("address_opened", [&] {
        return nlohmann::json{{"address", Shown(address)}, {"opens", Shown(*resolved)}, {"launched", m_Mode == Mode::Launch}};
    });
    if (m_Mode == Mode::Record) {
        Engine::Log::Info("address opener: would open '{}'", Shown(*resolved));
        m_Opened.push_back(*resolved);
        return true;
    }
    return m_Handler ? m_Handler(*resolved) : Launch(*resolved);
}

bool AddressOpener::Launch(const std::string& resolved) {
    // These strings must live until posix_spawnp returns, because argv only points into them. The
    // list has to end with a null pointer.
    std::vector<std::string> arguments = LaunchArguments(resolved);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // No shell: the address reaches the launcher as one argument, whatever it holds.
    const int error = posix_spawnp(&child, LAUNCHER, nullptr, nullptr, argv.data(), environ);
    // The error number is the return value itself, not errno. Zero means the child was created;
    // how the launcher fares afterwards does not change the result.
    if (error != 0) {
        Engine::Log::Warning("address opener: cannot start {} for '{}': {}", LAUNCHER, Shown(resolved),
                             std::strerror(error));
        return false;
    }
    m_Children.push_back(child);
    return true;
}

void AddressOpener::OnUpdate(Engine::Runtime&) {
    // With WNOHANG, waitpid returns 0 while the child runs, and that entry stays. A finished child
    // gives its id and a failed call gives -1; both drop the entry.
    std::erase_if(m_Children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace Platform
