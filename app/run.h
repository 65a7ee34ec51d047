// The run: from the reset clocks to Escape.
#pragma once

void runDemo();
