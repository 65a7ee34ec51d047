// The Graphics window's event handler, reached through the System's message
// pump. Declared apart so that tests can hand it events directly.
#pragma once

#include "platform/platform.h"

namespace graphics_detail {

void windowProcedure(const platform::Event& event);

}  // namespace graphics_detail
