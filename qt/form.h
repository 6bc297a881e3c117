#pragma once
// Both windows' controls built from the window layer's tables: one widget per control, of
// its kind, with its name, caption and place; a control inside a frame is the frame's
// child. The widgets that take the focus are chained in the table's order.
#include <QWidget>
#include <functional>
#include <map>

#include "window/layout.h"

namespace zanver::qt {

class BuiltForm {
public:
    // The widget of control `id`, as the type its kind makes.
    template <class Widget>
    Widget* get(int id) const {
        return static_cast<Widget*>(widgets_.at(id));
    }

private:
    friend BuiltForm build_form(QWidget&, const window::Form&, const std::function<QWidget*(QWidget*)>&);
    std::map<int, QWidget*> widgets_;
};

// Gives `window` the form's title and fixed size and makes its controls; `make_table`
// makes the widget of a table (the editor's list), which has a class of its own.
BuiltForm build_form(QWidget& window, const window::Form& form,
                     const std::function<QWidget*(QWidget*)>& make_table = {});

}  // namespace zanver::qt
