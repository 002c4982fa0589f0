-- The lists that hang on the chart of accounts: each operator's common
-- accounts (the account picker's "常用" node) and the common abstracts, a
-- two-level list of classes (PID 0) and their abstracts (PID the class's
-- Id) with a code and a query code.
CREATE TABLE Pz_CommonAtype (
    zcID VARCHAR(25) NOT NULL,
    AcId VARCHAR(50) NOT NULL,
    PRIMARY KEY (zcID, AcId)
);

CREATE TABLE Pz_zyxx (
    Id    {{ID}},
    PID   INTEGER      NOT NULL DEFAULT 0,
    zyxx  VARCHAR(120) NOT NULL DEFAULT '',
    aCode VARCHAR(66)  NOT NULL DEFAULT '',
    mc_PY VARCHAR(60)  NOT NULL DEFAULT ''
);
CREATE INDEX Pz_zyxx_parent ON Pz_zyxx (PID);
