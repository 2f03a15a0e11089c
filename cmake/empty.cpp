// Lets the game library exist before any game folder has sources.
