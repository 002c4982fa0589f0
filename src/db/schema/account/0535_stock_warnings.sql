-- Stock warning limits per goods and warehouse: w_up the upper and w_down
-- the lower limit, quantities of scale 8; 0 is no limit.
CREATE TABLE Xb_spwar (
    scid   VARCHAR(50) NOT NULL,
    ccid   VARCHAR(25) NOT NULL,
    w_up   BIGINT      NOT NULL DEFAULT 0,
    w_down BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (scid, ccid)
);
