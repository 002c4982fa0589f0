-- Numbered option switches 1..200 of the account set. Stats 1 = on,
-- 0 = off; DefStats is the state a new account set starts with. lMode is
-- the option list that shows the switch (1 the account-set options, 5 the
-- finance controls), TeamID its page within that list, Syscon_mc the code
-- name a reader may use instead of the number, RenZhen a carried flag.
CREATE TABLE Xb_syscon (
    conid     INTEGER      NOT NULL PRIMARY KEY,
    Name      VARCHAR(200) NOT NULL DEFAULT '',
    Stats     INTEGER      NOT NULL DEFAULT 0,
    DefStats  INTEGER      NOT NULL DEFAULT 0,
    lMode     INTEGER      NOT NULL DEFAULT 1,
    TeamID    INTEGER      NOT NULL DEFAULT 1,
    RenZhen   INTEGER      NOT NULL DEFAULT 0,
    Syscon_mc VARCHAR(60)  NOT NULL DEFAULT '',
    CHECK (conid BETWEEN 1 AND 200),
    CHECK (Stats IN (0, 1))
);
