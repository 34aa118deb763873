#pragma once
// The app's pages by kind: what the navigation gate builds its slots from and what pages open one
// another through. A page that replaces its stand-in keeps the stand-in's class name, file and
// constructor, so the table in app_pages.cpp stays as it is.

class PageRegistry;

// Registers every page of the app (replacing what `registry` held for those kinds).
void registerAppPages(PageRegistry &registry);

// The app's registry, filled on first use.
const PageRegistry &appPages();
