// Keeps a layer linkable while its folder has no sources yet.
