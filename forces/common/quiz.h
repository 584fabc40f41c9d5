// The two quizzes of a force-analysis run: the test on the unknowns of the
// force analysis (before the data) and the question on the moments of
// inertia that may be neglected. Neither counts nor stores anything.
#pragma once

#include <string_view>

#include "force_frame.h"

namespace forces {

// True when `reply` (CP866, as typed) answers a pair item: its first
// characters equal the expected answer, case and blanks significant.
bool PairReplyIsRight(std::string_view reply, const PairQuizItem& item);

// The test: question 1 once, then each pair item until it is answered right.
void RunTest(const MechanismTexts& texts);

// The question whether the neglected moments of inertia must be typed.
void AskNeglectedInertia(const MechanismTexts& texts);

}  // namespace forces
