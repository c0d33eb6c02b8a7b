#pragma once
// The game in a web page. The browser calls the frame loop once per animation frame (a loop of
// our own would never hand the page back), and the page's tests ask the running game, through
// furrow_probe, where its objects are on screen and what its fields and stored keys hold.

#include <memory>

namespace furrow {

class Session;

/// Hands the session to the page's frame loop and returns at once; the session then lives as long
/// as the page, or until the game quits.
int runInBrowser(std::unique_ptr<Session> session);

}  // namespace furrow
