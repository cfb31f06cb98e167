// "loopsmith design --model pt1tt --KS 0.69 --T1 148 --Tt 16": the controller for a model the
// user already has, without data. The classic rules read the characteristic values that
// the page's own analyses find on the model's noise-free step response, and KRkrit and Tkrit
// from the model's phase crossover; today's rules, the
// optimum, the loop's figures and the forms are those of "analyse --closed-loop" on the
// model itself.
#pragma once

#include "cli/LoopsmithCommand.h"

#include <string>
#include <vector>

namespace loopsmith::cli {

// arguments after "design".
int RunDesign(const std::vector<std::string>& arguments, TCommandStreams streams);

// The help lines of the command.
const std::string& DesignCommandHelp();

} // namespace loopsmith::cli
