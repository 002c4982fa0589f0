-- czypz: the bill types each operator chose per query function
-- (FunctionType 1 the collection statistics, 2 the warehouse sales
-- distribution, 4 the sales detail tables, 5 invoice management, 6 the
-- purchase detail tables);
-- operid '0' holds the function's template: the types it offers, all
-- chosen. ifselect 1 chosen, 0 not.
CREATE TABLE czypz (
    operid       VARCHAR(25) NOT NULL,
    billstyle    INTEGER     NOT NULL,
    ifselect     INTEGER     NOT NULL DEFAULT 1,
    FunctionType INTEGER     NOT NULL,
    PRIMARY KEY (operid, FunctionType, billstyle)
);

INSERT INTO czypz (operid, billstyle, ifselect, FunctionType) VALUES
    ('0', 4, 1, 1),
    ('0', 11, 1, 1),
    ('0', 12, 1, 1),
    ('0', 13, 1, 1),
    ('0', 24, 1, 1),
    ('0', 26, 1, 1),
    ('0', 45, 1, 1),
    ('0', 11, 1, 4),
    ('0', 12, 1, 4),
    ('0', 13, 1, 4),
    ('0', 24, 1, 4),
    ('0', 26, 1, 4),
    ('0', 45, 1, 4),
    ('0', 6, 1, 6),
    ('0', 28, 1, 6),
    ('0', 34, 1, 6),
    ('0', 161, 1, 6),
    ('0', 11, 1, 2),
    ('0', 12, 1, 2),
    ('0', 13, 1, 2),
    ('0', 24, 1, 2),
    ('0', 26, 1, 2),
    ('0', 45, 1, 2),
    ('0', 11, 1, 5),
    ('0', 12, 1, 5),
    ('0', 13, 1, 5),
    ('0', 26, 1, 5),
    ('0', 45, 1, 5),
    ('0', 34, 1, 5),
    ('0', 6, 1, 5);
