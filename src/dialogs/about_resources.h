// The About box's templates: portrait (100) and landscape (1052), and the link targets.
#pragma once

#include "platform/framework/dialog_template.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_ABOUTBOX_WIDE = 1052;
constexpr UINT IDB_ABOUT_LOGO = 172;
constexpr UINT IDC_ABOUT_LOGO = 1061;
constexpr UINT IDC_LINK_PRODUCT = 1028;
constexpr UINT IDC_LINK_DISTRIBUTOR = 1030;

// The product link shows the site; its target is the product's page on it.
inline constexpr const char* kProductLinkTarget = "http://daubery.example/paint/";
inline constexpr const char* kDistributorLink = "http://mirror.daubery.example/";

DialogTemplate AboutTemplate();
DialogTemplate AboutWideTemplate();
// Registers both templates; harmless to call again.
void RegisterAboutResources();
