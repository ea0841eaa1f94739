// Asks the hook library inside the target's process whether the target is subclassed.
#pragma once

// Updates probeResult when the target answered in time and shows it in check box 5024.
void QuerySubclassed();
