#pragma once
// What a screen reader says for each control of the window: a name and a description. The
// captions on screen stay as they are; these say what the short ones mean.

class QWidget;

namespace panel {

// Names and describes the controls of `form`, found by their object names.
void describeControls(QWidget* form);

}  // namespace panel
