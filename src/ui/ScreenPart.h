#pragma once

#include <string>

#include "platform/scene/Fault.h"

namespace holdfast {

// A widget a screen must have been given by the scene; a missing one is a programming fault.
template <class Widget>
Widget& need(Widget* widget, const char* field) {
    if (widget == nullptr) throw engine::Fault(std::string("menu has no ") + field);
    return *widget;
}

}  // namespace holdfast
