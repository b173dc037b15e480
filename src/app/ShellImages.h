#pragma once
// The images of the shell's windows, drawn in code and looked up by the resource numbers the
// windows are specified with: 128 the main toolbar strip (16 x 16 images, background in
// 0xFF00FF), 135 the report window's toolbar strip, 136 the tag database tree's strip (39
// images of 18 x 18, background in 0x800080) and 139 the built-in splash image.

#include <QImage>

namespace shell_images {

constexpr int kToolbar = 128;
constexpr int kReportToolbar = 135;
constexpr int kTreeImages = 136;
constexpr int kSplash = 139;

// Images of the main toolbar strip, in strip order.
enum ToolbarImage { kNew, kOpen, kSave, kCut, kCopy, kPaste, kInspect, kMaintenance, kAbout, kToolbarImageCount };
// Images of the report toolbar strip.
enum ReportToolbarImage { kReportSave, kReportPrint, kReportFind, kReportToolbarImageCount };

// The image of that resource number; a null image for an unknown number.
QImage Load(int resourceId);

}  // namespace shell_images
