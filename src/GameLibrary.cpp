namespace game { int GameLibraryAnchor = 0; }
