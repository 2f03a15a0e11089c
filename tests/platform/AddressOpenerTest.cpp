/*
 * Checks which addresses the opener accepts and what it turns them into. Open resolves an address
 * by its scheme: web addresses pass unchanged, market addresses become a store page and file
 * addresses become a resolved path inside the content folder, while the rest are refused with a
 * logged reason. In the default mode the result is recorded in Opened; Launch mode passes it to a
 * handler instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
#include "platform/AddressOpener.h"

namespace {

using Engine::LogLevel;
using Platform::AddressOpener;
using Platform::OpenerSettings;

// A content folder with one page in it, and a file beside (outside) it.
struct Folders {
    // Has to stay the first member, since the paths below are built from it in declaration order.
    Fixtures::TempDir root{"opener"};
    std::filesystem::path content = root.Path() / "content";
    std::filesystem::path page = content / "help" / "page.html";
    std::filesystem::path outside = root.Path() / "secret.txt";

    Folders() {
        root.Write("content/help/page.html", "<p>help</p>");
        root.Write("secret.txt", "secret");
        // The link's own path lies inside content but its target does not, so a check on the path
        // text alone would let it through.
        std::filesystem::create_symlink(outside, content / "link.txt");
    }
};

TEST(AddressOpener, SchemeTable) {
    Folders f;
    // Resolved first, because the temporary folder's own path may contain links and the opener
    // returns the resolved form.
    const std::string page = std::filesystem::canonical(f.page).string();
    // The {id} marker is replaced by the id parameter alone; in the case with referrer and c,
    // those two are dropped.
    const OpenerSettings store{.storeAddress = "https://shop.test/store/apps/details?id={id}"};
    struct Case {
        std::string address;
        std::string opens;  // "" = refused
        // A fragment looked for in the warning, left empty where the address opens.
        const char* reason = "";
        OpenerSettings settings{};
    };
    // In the file cases %67 decodes to g, so pa%67e.html finds page.html, while %00 would put a
    // zero byte in the path and end it early for C functions. The last case is over the limit by
    // 18 characters, the length of the scheme and host in front of the filler.
    const std::vector<Case> cases = {
        {"http://host.test/a?b=c", "http://host.test/a?b=c"},
        {"https://host.test/", "https://host.test/"},
        {"HTTPS://host.test/x", "HTTPS://host.test/x"},
        // Shell-special characters stay inside the one argument the launcher gets.
        {"https://host.test/a b\"c'd;rm -rf ~|$(x)`y`", "https://host.test/a b\"c'd;rm -rf ~|$(x)`y`"},
        {"https:///nohost", "", "needs a host"},
        {"http:", "", "needs a host"},
        {"market://details?id=com.other.game", "https://shop.test/store/apps/details?id=com.other.game", "", store},
        {"market://details?referrer=x&id=com.other_game2&c=1", "https://shop.test/store/apps/details?id=com.other_game2",
         "", store},
        {"market://details?id=com.x;reboot", "", "application id", store},
        {"market://details?id=", "", "application id", store},
        {"market://search?q=x", "", "only market://details", store},
        {"market://details?id=com.other.game", "", "no store page is configured", OpenerSettings{.storeAddress = ""}},
        {"market://details?id=com.other.game", "https://apps.example/store/apps/details?id=com.other.game"},
        {"file://" + f.page.string(), page},
        {"file:" + f.page.string(), page},
        {"file://localhost" + f.page.string(), page},
        {"file:help/page.html", page},
        {"file://" + (f.content / "help" / "pa%67e.html").string(), page},
        {"file://" + f.outside.string(), "", "only files inside the content folder"},
        {"file://" + (f.content / "help" / ".." / ".." / "secret.txt").string(), "", "only files inside"},
        {"file://" + (f.content / "link.txt").string(), "", "only files inside"},
        {"file:///etc/passwd", "", "only files inside"},
        {"file://" + (f.content / "missing.html").string(), "", "no such file"},
        {"file://" + f.content.string(), "", "no such file"},
        {"file://otherhost/etc/passwd", "", "on this machine"},
        {"file://" + f.page.string() + "%00.txt", "", "malformed path"},
        {"javascript:alert(1)", "", "scheme 'javascript'"},
        {"JavaScript:alert(1)", "", "scheme 'javascript'"},
        {"data:text/html,<script>x</script>", "", "scheme 'data'"},
        {"ftp://host.test/f", "", "scheme 'ftp'"},
        {"intent://x#Intent;end", "", "scheme 'intent'"},
        {"", "", "empty"},
        {"   ", "", "no scheme"},
        {"host.test/page", "", "no scheme"},
        {"https://host.test/\nline", "", "control characters"},
        {std::string("https://host.test/\xff"), "", "not UTF-8"},
        {"https://host.test/" + std::string(AddressOpener::MAX_ADDRESS_LENGTH, 'a'), "", "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The content folder both bounds the file addresses and is the base for relative ones such
        // as help/page.html. A new opener per case keeps Opened to one entry.
        Engine::Runtime runtime(Engine::RuntimeConfig{.contentDirectory = f.content});
        AddressOpener opener(runtime, c.settings);
        // Starts after the opener is built, so that only messages from Open are searched.
        Fixtures::LogCapture log;
        const bool opened = opener.Open(c.address);
        EXPECT_EQ(opened, !c.opens.empty());
        if (opened) {
            EXPECT_EQ(opener.Opened(), std::vector<std::string>{c.opens});
            // LaunchArguments is called on the class and only returns the list, so the launch
            // command is checked without running it.
            EXPECT_EQ(AddressOpener::LaunchArguments(c.opens), (std::vector<std::string>{"xdg-open", c.opens}));
        } else {
            EXPECT_TRUE(opener.Opened().empty());
            EXPECT_TRUE(log.Has(LogLevel::Warning, {"address opener: refused", c.reason})) << log.All();
        }
    }
}

TEST(AddressOpener, ARefusalLogsTheAddressShortAndPrintable) {
    Engine::Runtime runtime;
    AddressOpener opener(runtime);
    Fixtures::LogCapture log;
    // The address is 512 bytes long: 11 for the scheme with its colon, 500 of filler and a lone
    // first byte of a two-byte UTF-8 character. The log line therefore needs both shortening and
    // cleaning up.
    EXPECT_FALSE(opener.Open("javascript:" + std::string(500, 'x') + "\xc3"));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Covers the whole line, the opener's own text included, so the quoted address has to be
    // shorter still.
    EXPECT_LT(lines[0].size(), 250u);
    EXPECT_NE(lines[0].find("..."), std::string::npos);
}

TEST(AddressOpener, LaunchingHandsTheResolvedAddressToTheHandler) {
    Engine::Runtime runtime;
    AddressOpener opener(runtime, {}, AddressOpener::Mode::Launch);
    std::vector<std::string> handed;
    // Takes the place of the launcher and keeps what it receives, so the test sees the resolved
    // address and not the one passed to Open.
    opener.SetHandler([&](const std::string& resolved) {
        handed.push_back(resolved);
        return true;
    });
    EXPECT_TRUE(opener.Open("market://details?id=com.a"));
    // Refused before the handler is reached, which is why handed holds just the first address.
    EXPECT_FALSE(opener.Open("data:x"));
    EXPECT_EQ(handed, std::vector<std::string>{"https://apps.example/store/apps/details?id=com.a"});
    EXPECT_TRUE(opener.Opened().empty());  // launched, not recorded
}

}  // namespace
