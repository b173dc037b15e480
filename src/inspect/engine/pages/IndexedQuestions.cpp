/*
 * Helpers that pick positions out of per-position flag vectors and format those positions as a
 * number list put into a question text. Positions are zero-based indexes into the vectors.
 */
#include "inspect/engine/pages/IndexedQuestions.h"

#include <algorithm>

#include "inspect/engine/pages/FeatureRows.h"

namespace feature {

std::string QuestionNumberList(const std::vector<int>& numbers) {
    if (numbers.empty()) return {};
    std::string text = "(";
    for (const int n : numbers) text += FormatDecimal(n) + ", ";
    // Drops the ", " after the last number; the empty case returned earlier.
    text.resize(text.size() - 2);
    return text;
}

std::vector<int> ModifiedButUnused(const std::vector<bool>& modified, const std::vector<bool>& used) {
    std::vector<int> out;
    // A position past the end of used counts as unused.
    for (std::size_t i = 0; i < modified.size(); ++i)
        if (modified[i] && !(i < used.size() && used[i])) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> UsedAfterFirstUnused(const std::vector<bool>& used) {
    std::vector<int> out;
    // With no unused position this is end, so the result is empty; {true, false, true} gives {2}.
    const auto firstUnused = std::find(used.begin(), used.end(), false);
    for (auto it = firstUnused; it != used.end(); ++it)
        if (*it) out.push_back(static_cast<int>(it - used.begin()));
    return out;
}

std::string QuestionWithList(const std::string& question, const std::string& list) {
    std::string out = question;
    const auto at = out.find("%s");
    // Only the first "%s" is replaced; without one the question comes back unchanged.
    if (at != std::string::npos) out.replace(at, 2, list);
    return out;
}

}  // namespace feature
