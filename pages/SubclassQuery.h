// Asks the hook library inside the target's process whether the target is subclassed.
#pragma once

// Updates probeResult when the target answered in time and shows it in check box 5024. A target
// that has just failed to answer is not probed: it would only cost the refresh another timeout.
void QuerySubclassed(bool targetAnswers);
