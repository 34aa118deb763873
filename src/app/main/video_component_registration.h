#pragma once

// Registers the video playback component with the app, once, during start-up (before the channel
// receivers and the root view). The video component fills this in.
void registerVideoComponent();
