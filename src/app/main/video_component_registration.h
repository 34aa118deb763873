#pragma once

// Registers the video playback component with the app, once, during start-up (before the channel
// receivers and the root view): it locates the media library, which the first video loads.
void registerVideoComponent();
