#pragma once
// The width of the password column OPR.PSD of a year file. The column holds a
// salted hash of the operator's password (an Argon2id string of libsodium, at
// most 127 characters), never the password itself; files made with a narrower
// column are widened when their passwords are protected at log-in.

constexpr int kOperatorPasswordWidth = 128;
