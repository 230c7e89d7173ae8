// What the document asks of its view when Undo replaces the picture: end the
// selection and drop an open text box.
#pragma once

class CSelectionOwner {
public:
    virtual ~CSelectionOwner() = default;
    virtual void EndSelection(bool drawText) = 0;
};
