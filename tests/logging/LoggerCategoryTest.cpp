/*
 * Feeds function names to CallerCategories and checks the dotted caller names and category lists
 * that come back. The first test uses live std::source_location text, so it depends on how the
 * building compiler spells names; the second uses fixed strings in several spellings, so both
 * styles are covered on any platform. The third checks how one name is split into its prefixes.
 * The small types here exist only to be callers of awkward shapes.
 */
#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "logging/CallerCategories.h"

using Vestra::FilteredLogger::CallerCategories;

namespace Vestra::Privacy {
namespace {
template <typename T>
struct Holder {
    // Filled in the initializer list, where current() already names the constructor, hence the
    // expected Holder.Holder.
    std::string constructedIn;
    Holder() : constructedIn(std::source_location::current().function_name()) {}
    // Compilers write the template arguments of both the class and the method into this name;
    // neither may show up in the result.
    template <typename U>
    static std::string Generic(U) {
        return std::source_location::current().function_name();
    }
    static std::string FromLambda() {
        // current() is evaluated inside the lambda, so the text describes the lambda's own call.
        // The expected name stops at FromLambda, the method around it.
        return [] { return std::string(std::source_location::current().function_name()); }();
    }
    bool operator<(const Holder&) const { return true; }
    std::string Call(int) const { return std::source_location::current().function_name(); }
    std::string operator()() const { return std::source_location::current().function_name(); }
};
struct ConsentService {
    static std::string AskForConsentAsync(int, const std::vector<std::string>&) {
        return std::source_location::current().function_name();
    }
};
}  // namespace
}  // namespace Vestra::Privacy

// Declared outside any namespace so that the result is a single part without a dot.
std::string FreeFunctionAtGlobalScope() { return std::source_location::current().function_name(); }

namespace {

TEST(LoggerCategoryTest, TheCompilersFunctionNamesGiveDottedCallers) {
    using Vestra::Privacy::ConsentService;
    using Holder = Vestra::Privacy::Holder<std::vector<int>>;
    struct Case {
        std::string functionName;
        std::string qualified;
    };
    const Case cases[] = {
        {ConsentService::AskForConsentAsync(1, {}), "Vestra.Privacy.ConsentService.AskForConsentAsync"},
        {Holder::Generic(std::vector<std::string>{}), "Vestra.Privacy.Holder.Generic"},
        {Holder::FromLambda(), "Vestra.Privacy.Holder.FromLambda"},
        {Holder{}.constructedIn, "Vestra.Privacy.Holder.Holder"},
        {Holder{}.Call(3), "Vestra.Privacy.Holder.Call"},
        {Holder{}(), "Vestra.Privacy.Holder.operator()"},
        {FreeFunctionAtGlobalScope(), "FreeFunctionAtGlobalScope"},
    };
    for (const Case& c : cases) {
        // Prints the raw compiler text on failure, which differs between compilers and is needed
        // to see what went wrong.
        SCOPED_TRACE(c.functionName);
        EXPECT_EQ(CallerCategories::QualifiedName(c.functionName), c.qualified);
    }
}

TEST(LoggerCategoryTest, NamesOfBothCompilerStylesReduceToTheirScopes) {
    // Return types, parameters, template arguments and bracketed suffixes go; scopes and the
    // function name stay. In the Take row the return type holds spaces, scopes and nested brackets
    // of its own, yet only Vestra.Ads.Queue.Take is left. Anonymous namespaces vanish from the
    // middle of a name, and lambdas are cut back to the method that contains them.
    const std::pair<const char*, const char*> cases[] = {
        {"void Vestra::Privacy::ConsentService::AskForConsentAsync(int)",
         "Vestra.Privacy.ConsentService.AskForConsentAsync"},
        {"static std::vector<std::pair<int, int> > Vestra::Ads::Queue<T, N>::Take(U) [with U = int; T = char; long "
         "unsigned int N = 3]",
         "Vestra.Ads.Queue.Take"},
        {"Vestra::Ads::Banner::Show()::<lambda(int)>::<lambda()>", "Vestra.Ads.Banner.Show"},
        {"void (* Vestra::Ads::Banner::Handler())(int)", "Vestra.Ads.Banner.Handler"},
        {"bool Vestra::Ads::Banner::operator<(const Vestra::Ads::Banner&) const", "Vestra.Ads.Banner.operator<"},
        {"Vestra::Ads::Banner::operator bool() const", "Vestra.Ads.Banner.operator bool"},
        {"Vestra::Ads::Banner::~Banner()", "Vestra.Ads.Banner.~Banner"},
        {"void {anonymous}::Helper::Run()", "Helper.Run"},
        {"void Vestra::(anonymous namespace)::Helper::Run(int) [T = int]", "Vestra.Helper.Run"},
        {"auto Vestra::Ads::Banner::Show()::(anonymous class)::operator()() const", "Vestra.Ads.Banner.Show"},
        {"std::function<void(int)> Vestra::Ads::Make()", "Vestra.Ads.Make"},
        {"int main()", "main"},
        {"", ""},
    };
    for (const auto& [name, qualified] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CallerCategories::QualifiedName(name), qualified);
    }
}

TEST(LoggerCategoryTest, CategoriesArePrefixesAtDotsShortestFirst) {
    // Three dots give four categories: one prefix ending before each dot, then the full name.
    EXPECT_EQ(CallerCategories::FromFunctionName("void Vestra::Privacy::ConsentService::AskForConsentAsync(int)"),
              (std::vector<std::string>{"Vestra", "Vestra.Privacy", "Vestra.Privacy.ConsentService",
                                        "Vestra.Privacy.ConsentService.AskForConsentAsync"}));
    EXPECT_EQ(CallerCategories::FromFunctionName("void ConsentService::Ask()"),
              std::vector<std::string>{"ConsentService"})
        << "a type without namespace: only the type";
    EXPECT_EQ(CallerCategories::FromFunctionName("int main()"), std::vector<std::string>{"main"});
    // Empty text gives an empty list, not a list with one empty category.
    EXPECT_TRUE(CallerCategories::FromFunctionName("").empty());
}

}  // namespace
