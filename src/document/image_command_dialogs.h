// The questions the image commands ask the user. The dialogs live in a layer above
// the document, which installs them at start-up; without them the commands do
// nothing, as if cancelled.
#pragma once

class IImageCommandDialogs {
public:
    virtual ~IImageCommandDialogs() = default;
    // The Attributes dialog, opened with `width` x `height`; true on OK, with the new size.
    virtual bool AskAttributes(int& width, int& height) = 0;
    // The Stretch dialog; true on OK, with the two percentages.
    virtual bool AskStretch(int& horizontal, int& vertical) = 0;
    // The Rotate dialog; true on OK, with the angle in tenths of a degree, clockwise.
    virtual bool AskRotate(int& tenths) = 0;
    // The Resize dialog, opened with `width` x `height`; true on OK, with the new size
    // and whether to smooth.
    virtual bool AskResize(int& width, int& height, bool& smooth) = 0;
};

void SetImageCommandDialogs(IImageCommandDialogs* dialogs);
IImageCommandDialogs* GetImageCommandDialogs();
