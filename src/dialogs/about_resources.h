// The About box's templates: portrait (IDD_ABOUTBOX) and landscape (IDD_ABOUTBOX_WIDE), and the link targets.
#pragma once

#include "ids/daubery_ids.h"
#include "platform/framework/dialog_template.h"

// The product link shows the site; its target is the product's page on it.
inline constexpr const char* kProductLinkTarget = "http://daubery.example/paint/";
inline constexpr const char* kDistributorLink = "http://mirror.daubery.example/";

DialogTemplate AboutTemplate();
DialogTemplate AboutWideTemplate();
// Registers both templates; harmless to call again.
void RegisterAboutResources();
