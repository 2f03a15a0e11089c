/*
 * Cuts a compiler-made function signature down to the names of its scopes and function, and joins
 * them with dots. Both public methods start from Parts, which finds the span of the qualified name
 * in the text and splits it at the "::" that stand outside angle brackets. The bracket depth keeps
 * blanks, colons and parentheses inside template arguments from being taken for boundaries.
 * Operator names are handled apart, since their symbols contain the same characters. Nothing is
 * shared between calls.
 */
#include "logging/CallerCategories.h"

namespace Vestra::FilteredLogger {

namespace {

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '~';
}

// "operator" starting at i as a whole word.
bool IsOperatorAt(std::string_view s, size_t i) {
    constexpr std::string_view kOperator = "operator";
    if (s.substr(i, kOperator.size()) != kOperator) return false;
    // Whole word only: in "my_operator" or "operators" it is part of an ordinary name.
    if (i > 0 && IsIdentifierChar(s[i - 1])) return false;
    const size_t after = i + kOperator.size();
    return after >= s.size() || !IsIdentifierChar(s[after]);
}

// Skips an operator's symbol ("()", "[]", "<<", " bool"...) and returns where its parameters open.
size_t SkipOperatorSymbol(std::string_view s, size_t i) {
    i += 8;
    // The pair belongs to the name: in "operator()(int)" the index goes from 0 to 8 to 10, where
    // the real parameter list opens.
    if (s.substr(i, 2) == "()" || s.substr(i, 2) == "[]") i += 2;
    while (i < s.size() && s[i] != '(') ++i;
    return i;
}

// The qualified name's span [begin, end) in a pretty function name.
std::string_view FindQualifiedName(std::string_view s) {
    int angle = 0;
    size_t operatorAt = std::string_view::npos;
    size_t end = s.size();
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (angle == 0 && IsOperatorAt(s, i)) {
            operatorAt = i;
            end = SkipOperatorSymbol(s, i);
            break;
        }
        if (c == '<') {
            ++angle;
        } else if (c == '>') {
            if (angle > 0) --angle;
        } else if (c == '(' && angle == 0 && i > 0 && (IsIdentifierChar(s[i - 1]) || s[i - 1] == '>')) {
            end = i;  // the parameter list; a '(' after a blank or '*' only groups a return type
            break;
        }
    }
    // Walk back to the blank (or '*', '&', '(') that ends the return type.
    size_t begin = operatorAt != std::string_view::npos ? operatorAt : end;
    // Depth now counts from the right, so the blank in "Map<int, long>::Find" does not end the
    // walk, while one before "Map" does.
    angle = 0;
    while (begin > 0) {
        const char c = s[begin - 1];
        if (c == '>') {
            ++angle;
        } else if (c == '<') {
            if (angle == 0) break;
            --angle;
        } else if (angle == 0 && (c == ' ' || c == '*' || c == '&' || c == '(')) {
            break;
        }
        --begin;
    }
    return s.substr(begin, end - begin);
}

std::string WithoutTemplateArguments(std::string_view part) {
    if (part.rfind("operator", 0) == 0) return std::string(part);
    std::string out;
    int angle = 0;
    for (char c : part) {
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (angle == 0)
            out.push_back(c);
    }
    return out;
}

std::vector<std::string> Parts(std::string_view functionName) {
    std::string normalised(functionName);
    constexpr std::string_view kClangAnonymous = "(anonymous namespace)";
    // The clang spelling holds a blank and parentheses, which the backward walk would take for the
    // end of a return type. The replacement has neither.
    for (size_t p = normalised.find(kClangAnonymous); p != std::string::npos; p = normalised.find(kClangAnonymous))
        normalised.replace(p, kClangAnonymous.size(), "{anonymous}");
    const std::string_view name = FindQualifiedName(normalised);

    std::vector<std::string> parts;
    int angle = 0;
    size_t start = 0;
    auto take = [&](size_t stop) {
        std::string part = WithoutTemplateArguments(name.substr(start, stop - start));
        if (!part.empty() && part != "{anonymous}") parts.push_back(std::move(part));
    };
    // "void A::B<C::D>::Run(int)" gives A, B and Run; the "::" between C and D lies at depth 1.
    for (size_t i = 0; i < name.size(); ++i) {
        // The operator is the last part. Its '<' or '>' must not change the depth, so the scan
        // stops and the final take adds it whole.
        if (IsOperatorAt(name, i)) break;
        if (name[i] == '<')
            ++angle;
        else if (name[i] == '>' && angle > 0)
            --angle;
        else if (angle == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            take(i);
            start = i + 2;
            ++i;
        }
    }
    take(name.size());
    return parts;
}

}  // namespace

std::string CallerCategories::QualifiedName(std::string_view functionName) {
    std::string dotted;
    for (const auto& part : Parts(functionName)) {
        if (!dotted.empty()) dotted.push_back('.');
        dotted += part;
    }
    return dotted;
}

std::vector<std::string> CallerCategories::FromFunctionName(std::string_view functionName) {
    const std::vector<std::string> parts = Parts(functionName);
    if (parts.size() <= 2) return parts.empty() ? parts : std::vector<std::string>{parts.front()};
    std::vector<std::string> categories;
    std::string prefix;
    // "A::B::C" gives "A", "A.B" and "A.B.C", so a filter row can match at each level.
    for (const auto& part : parts) {
        if (!prefix.empty()) prefix.push_back('.');
        prefix += part;
        categories.push_back(prefix);
    }
    return categories;
}

}  // namespace Vestra::FilteredLogger
