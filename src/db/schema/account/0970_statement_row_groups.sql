-- The reconciliation groups of the goods rows of the partner statements:
-- the group number a user gave one goods row (dly.dj_jlid) of a bill on
-- the partner's receivable (Side R) or payable (P). A row without one
-- shows its bill's group (Wldz_zu).
CREATE TABLE Wldz_zu_mx (
    Side    VARCHAR(1) NOT NULL,
    dj_jlid BIGINT     NOT NULL,
    ZU      INTEGER    NOT NULL DEFAULT 0,
    PRIMARY KEY (Side, dj_jlid)
);
