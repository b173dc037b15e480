#pragma once
// The number lists of the questions an indexed configuration dialog asks before it stores its
// instances: which instances were modified but are not marked used, and which used instances
// follow the first unused one (the device scans those tables in number order and stops at the
// first unused instance). No Qt here.

#include <string>
#include <vector>

namespace feature {

// The numbers as the questions show them: "(3, 7" for {3, 7}, "(5" for {5}, "" for none. The
// question's own text closes the parenthesis after its "%s" ("...\n\n%s)\n\n...").
std::string QuestionNumberList(const std::vector<int>& numbers);

// The instances that are modified and not used, in number order.
std::vector<int> ModifiedButUnused(const std::vector<bool>& modified, const std::vector<bool>& used);

// Every used instance that follows the first unused one, in number order.
std::vector<int> UsedAfterFirstUnused(const std::vector<bool>& used);

// The question text with its "%s" replaced by the list (the list is never part of a format).
std::string QuestionWithList(const std::string& question, const std::string& list);

}  // namespace feature
