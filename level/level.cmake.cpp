// The level library always has at least this file.
